<?php
// checkout.php - turns the posted cart into an order
require_once 'db.php';

function checkout($db, $customer, $lines)
{
    if (count($lines) == 0) {
        return false;
    }
    $total = 0;
    foreach ($lines as $line) {
        $total += $line['quantity'] * $line['price'];
    }
    // TODO: check the stock before the order is stored
    $stmt = $db->prepare('INSERT INTO orders (customer, total, created) VALUES (?, ?, NOW())');
    $stmt->execute(array($customer, round($total, 2)));
    return $db->lastInsertId();
}

$lines = json_decode($_POST['cart'], true);
$id = checkout($db, $_POST['customer'], $lines);
echo $id ? "Order $id placed" : "Your cart is empty";
?>
