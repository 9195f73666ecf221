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
        return sum;
    }

    public String getCustomer() {
        return customer;
    }
}
