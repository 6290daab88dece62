<?php
// The live shop's cart arithmetic, case by case: php php_cart_totals.php
// <folder of the engine's php files>. Prints one line per failing case and
// "N cases passed" when all pass; exits 1 on a failure.
define('VOSTRELL_ROOT', __DIR__);
require $argv[1] . '/cart.php';

// Prices in hundredths; A is sold at 10.00 (its list price 12.00 less the
// discount), B has a negative handling charge, C a fixed quantity and a
// tax category written with quotes.
$catalogue = array(
    1 => array('price' => 1000, 'tax' => 'Plants', 'shipping' => 100, 'handling' => 50,
               'rule' => 'range_quantity', 'default' => 2, 'min' => 2, 'max' => 5),
    2 => array('price' => 2500, 'tax' => 'Merchandise', 'shipping' => 0, 'handling' => -5,
               'rule' => 'choose_quantity', 'default' => 1, 'min' => 1, 'max' => 5),
    3 => array('price' => 300, 'tax' => '"Plants"', 'shipping' => 0, 'handling' => 0,
               'rule' => 'default_quantity', 'default' => 3, 'min' => 1, 'max' => 5),
);
$shop = array(
    'forceshipping' => false,
    'shipping' => array(
        array('description' => 'Normal', 'amount' => 500, 'type' => -1),
        array('description' => 'Fixed', 'amount' => 1500, 'type' => 0),
        array('description' => 'Percent', 'amount' => 1000, 'type' => 1),
        array('description' => 'Per product', 'amount' => 200, 'type' => 2),
        array('description' => 'Percent per product', 'amount' => 500, 'type' => 3),
        array('description' => 'Percent times products', 'amount' => 1000, 'type' => 4),
    ),
    'taxes' => array(
        'Europe' => array('categories' => array('Plants' => 7.0, 'Merchandise' => 19.0), 'shipping' => 19.0),
        'US' => array('categories' => array('Merchandise' => 0.0), 'shipping' => 0.0),
    ),
);
$forced = $shop;
$forced['forceshipping'] = true;
// The owner chose the second location as the one a customer starts with.
$usFirst = $shop;
$usFirst['defaultlocation'] = 'US';
$vanishedChoice = $shop;
$vanishedChoice['defaultlocation'] = 'Atlantis';

function line($id, $qty) { return array('id' => $id, 'qty' => $qty); }

// name, lines, location, shipping row, expected (subtotal, shipping, handling, tax, total), shop
$cases = array(
    array('base shipping, taxes of Europe', array(line(1, 2)), 'Europe', 0, array(2000, 700, 100, 292, 3092)),
    array('range clamps up to its maximum; fixed option; no tax rate', array(line(1, 9)), 'US', 1, array(5000, 2500, 250, 0, 7750)),
    array('range clamps up to its minimum; percent option', array(line(1, 1)), 'Europe', 2, array(2000, 770, 100, 305, 3175)),
    array('fixed quantity kept; per-product option; negative handling ignored', array(line(2, 3), line(3, 10)), 'Europe', 3, array(8400, 1700, 0, 1811, 11911)),
    array('percent of each product; first location by default', array(line(2, 2)), null, 4, array(5000, 750, 0, 1093, 6843)),
    array('percent times the number of products', array(line(1, 2), line(2, 1)), 'Europe', 5, array(4500, 910, 100, 807, 6317)),
    array('unknown product dropped; zero quantity becomes one', array(line(99, 4), line(2, 0)), 'Europe', 0, array(2500, 500, 0, 570, 3570)),
    array('unknown location and option fall back', array(line(2, 1)), 'Atlantis', 42, array(2500, 500, 0, 570, 3570)),
    array('an empty cart costs nothing', array(), 'Europe', 1, array(0, 0, 0, 0, 0)),
    array('a shop that requires an option chooses none by itself', array(line(2, 1)), 'US', 0, array(2500, 500, 0, 0, 3000), $forced),
    array('the chosen location by default, not the first', array(line(2, 2)), null, 4, array(5000, 750, 0, 0, 5750), $usFirst),
    array('an unknown location falls back to the chosen one', array(line(2, 1)), 'Atlantis', 0, array(2500, 500, 0, 0, 3000), $usFirst),
    array('the customer\'s choice over the owner\'s', array(line(2, 1)), 'Europe', 0, array(2500, 500, 0, 570, 3570), $usFirst),
    array('a chosen location the shop lacks: the first', array(line(2, 1)), null, 0, array(2500, 500, 0, 570, 3570), $vanishedChoice),
);

$failed = 0;
foreach ($cases as $case) {
    $t = vs_cart_totals($case[1], $catalogue, isset($case[5]) ? $case[5] : $shop, $case[2], $case[3]);
    $got = array($t['subtotal'], $t['shipping'], $t['handling'], $t['tax'], $t['total']);
    if ($got !== $case[4]) {
        $failed++;
        echo 'FAIL ' . $case[0] . ': expected ' . json_encode($case[4]) . ', got ' . json_encode($got) . "\n";
    }
}
$t = vs_cart_totals(array(line(2, 1)), $catalogue, $forced, 'US', 0);
if ($t['shippingChoice'] !== null) { $failed++; echo "FAIL the base row is offered although an option is required\n"; }
$t = vs_cart_totals(array(line(2, 1)), $catalogue, $forced, 'US', 1);
if ($t['shippingChoice'] !== 1 || $t['shipping'] !== 2000) { $failed++; echo "FAIL a required option is not applied\n"; }

if ($failed) exit(1);
echo count($cases) + 2 . " cases passed\n";
