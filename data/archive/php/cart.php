<?php
// The cart's arithmetic: what a cart costs, from the shop's generated data
// alone. Amounts are whole hundredths of the shop's currency; rates are
// percentages. Nothing here reads the request or the session, so the totals
// cannot be steered by what a browser sends.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include __DIR__ . '/headers.php'; http_response_code(404); exit; }

// The most of a product that one line of the cart holds.
const VS_MOST_IN_A_LINE = 9999;

// The quantities a product is sold in: array(least, most), or null when the
// owner fixed the quantity.
function vs_quantity_limits(array $product)
{
    switch ($product['rule']) {
        case 'range_quantity':
            $min = max(1, (int)$product['min']);
            return array($min, max($min, (int)$product['max']));
        case 'choose_quantity':
            return array(1, VS_MOST_IN_A_LINE);
        default:
            return null;
    }
}

// The quantity a line may have: the product's rule applied to the asked
// quantity (null for "as the product proposes").
function vs_allowed_quantity(array $product, $asked)
{
    $default = max(1, (int)$product['default']);
    $limits = vs_quantity_limits($product);
    // The owner fixed the quantity.
    if ($limits === null) return $default;
    $q = $asked === null ? $default : (int)$asked;
    return min($limits[1], max($limits[0], $q));
}

// Percentage of an amount, in hundredths: amount * rate / 100.
function vs_percent_of($amount, $rate)
{
    return $amount * $rate / 100.0;
}

// The shop's tax rate for a location and tax category, in percent; 0 when
// the location or the category is not in the shop's table.
function vs_tax_rate(array $shop, $location, $category)
{
    $category = vs_tax_key($category);
    if (!isset($shop['taxes'][$location])) return 0.0;
    $rates = $shop['taxes'][$location]['categories'];
    return isset($rates[$category]) ? $rates[$category] : 0.0;
}

// A tax category as the tables key it: the text without double quotes.
function vs_tax_key($name)
{
    return trim(str_replace('"', '', (string)$name));
}

// The cart's shipping options: index => row. A shop that requires an option
// offers only its extra rows; otherwise the base row comes first.
function vs_shipping_options(array $shop)
{
    $options = array();
    foreach ($shop['shipping'] as $i => $row) {
        if ($row['type'] == -1 && $shop['forceshipping']) continue;
        $options[$i] = $row;
    }
    return $options;
}

// The totals of a cart.
//   $lines: list of array('id' => product id, 'qty' => quantity, ...)
//   $shipping: the index of the chosen shipping row (null: none chosen)
// Unknown products are dropped, quantities follow the products' rules.
function vs_cart_totals(array $lines, array $catalogue, array $shop, $location, $shipping)
{
    $result = array('lines' => array(), 'subtotal' => 0, 'count' => 0, 'productShipping' => 0,
                    'handling' => 0, 'shipping' => 0, 'tax' => 0, 'total' => 0,
                    'shippingChoice' => null, 'location' => null);
    $options = vs_shipping_options($shop);
    if ($shipping === null || !isset($options[$shipping])) {
        // The base row when the shop has one (it is the default); none when
        // the customer must choose.
        $shipping = null;
        foreach ($options as $i => $row) {
            if ($row['type'] == -1) { $shipping = $i; break; }
        }
    }
    $result['shippingChoice'] = $shipping;
    if ($location === null || !isset($shop['taxes'][$location])) {
        // The location the owner chose for a customer who chose none; the
        // first of the list when the shop names none.
        $location = null;
        if (isset($shop['defaultlocation']) && isset($shop['taxes'][$shop['defaultlocation']])) {
            $location = $shop['defaultlocation'];
        } else {
            foreach ($shop['taxes'] as $name => $unused) { $location = $name; break; }
        }
    }
    $result['location'] = $location;

    $goodsTax = 0.0;
    foreach ($lines as $line) {
        if (!isset($catalogue[$line['id']])) continue;
        $product = $catalogue[$line['id']];
        $qty = vs_allowed_quantity($product, isset($line['qty']) ? $line['qty'] : null);
        $total = $product['price'] * $qty;
        $result['lines'][] = array_merge($line, array('qty' => $qty, 'unit' => $product['price'], 'total' => $total));
        $result['subtotal'] += $total;
        $result['count'] += $qty;
        // Charges below zero are no charges: they never lower a total.
        $result['productShipping'] += max(0, $product['shipping']) * $qty;
        $result['handling'] += max(0, $product['handling']) * $qty;
        if ($location !== null) $goodsTax += vs_percent_of($total, vs_tax_rate($shop, $location, $product['tax']));
    }
    if (!$result['lines']) return $result;

    // Shipping: the minimum charge of the base row, the products' own
    // shipping, then the chosen option's addition.
    $base = 0;
    foreach ($shop['shipping'] as $row) {
        if ($row['type'] == -1) { $base = max(0, $row['amount']); break; }
    }
    $shippingTotal = $base + $result['productShipping'];
    if ($shipping !== null) {
        $row = $options[$shipping];
        $amount = $row['amount'];       // hundredths of money, or of a percent
        $rate = $amount / 100.0;        // as a percentage
        switch ((int)$row['type']) {
            case 0: $shippingTotal += $amount; break;
            case 1: $shippingTotal += vs_percent_of($shippingTotal, $rate); break;
            case 2: $shippingTotal += $amount * $result['count']; break;
            case 3: $shippingTotal += vs_percent_of($result['subtotal'], $rate); break;
            case 4: $shippingTotal += vs_percent_of($shippingTotal, $rate) * $result['count']; break;
        }
    }
    $result['shipping'] = max(0, (int)round($shippingTotal));

    $shippingTax = 0.0;
    if ($location !== null) {
        $shippingTax = vs_percent_of($result['shipping'] + $result['handling'], $shop['taxes'][$location]['shipping']);
    }
    $result['tax'] = (int)round($goodsTax + $shippingTax);
    $result['total'] = $result['subtotal'] + $result['shipping'] + $result['handling'] + $result['tax'];
    return $result;
}
