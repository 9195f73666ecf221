package inventory;

import java.util.ArrayList;
import java.util.List;

/** An order of a customer: a list of lines with a quantity each. */
public class Order {
    public static class Line {
        final String sku;
        final int quantity;
        final double price;

        Line(String sku, int quantity, double price) {
            this.sku = sku;
            this.quantity = quantity;
            this.price = price;
        }
    }

    private final String customer;
    private final List<Line> lines = new ArrayList<>();

    public Order(String customer) {
        this.customer = customer;
    }

    public void add(String sku, int quantity, double price) {
        if (quantity <= 0) {
            throw new IllegalArgumentException("quantity must be positive");
        }
        lines.add(new Line(sku, quantity, price));
    }

    public double total() {
        double sum = 0;
        for (Line line : lines) {
            sum += line.quantity * line.price;
        }
        return sum - discount(sum);
    }

    /** Five percent off orders above 500, ten percent above 2000. */
    static double discount(double sum) {
        if (sum > 2000) {
            return sum * 0.10;
        } else if (sum > 500) {
            return sum * 0.05;
        }
        return 0;
    }

    public String getCustomer() {
        return customer;
    }
}
