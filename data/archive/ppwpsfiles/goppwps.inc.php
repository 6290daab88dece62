<?php
// PayPal Website Payments Standard: the form that hands an order to PayPal,
// built from the totals computed by the engine, and the buyer's return.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; }

function vs_paypal_standard_url()
{
    $url = getenv('VOSTRELL_PAYPAL_STANDARD_URL');
    return $url ? $url : 'https://www.paypal.com/cgi-bin/webscr';
}

// The fields of the cart upload: each line with its product, reference,
// chosen options (PayPal shows two a line), quantity and unit price, within
// PayPal's limits, counted in bytes.
function vs_paypal_standard_fields(array $totals, $key, $number)
{
    $shop = vs_shop();
    // The order's number as its invoice (127 bytes at most): PayPal
    // can refuse a second payment of it.
    $fields = array('cmd' => '_cart', 'upload' => '1', 'business' => $shop['wps']['account'],
                    'currency_code' => $shop['currency'], 'charset' => 'utf-8',
                    'invoice' => vs_provider_text($number, 127));
    $n = 1;
    foreach ($totals['lines'] as $line) {
        $record = vs_line_record($line);
        $fields['item_name_' . $n] = vs_provider_text($record['title'], 127);
        $fields['item_number_' . $n] = vs_provider_text($record['reference'], 127);
        $fields['amount_' . $n] = vs_decimal($line['unit']);
        $fields['quantity_' . $n] = $line['qty'];
        foreach ($record['options'] as $o => $option) {
            $fields['on' . $o . '_' . $n] = vs_provider_text($option[0], 64);
            $fields['os' . $o . '_' . $n] = vs_provider_text($option[1], 200);
        }
        $n++;
    }
    $fields['handling_cart'] = vs_decimal($totals['shipping'] + $totals['handling']);
    $fields['tax_cart'] = vs_decimal($totals['tax']);
    // Back from PayPal after paying: the shop's page that thanks the buyer
    // and takes this order's lines out of the cart, by a plain GET (the
    // session's cookie does not come with another site's POST). Cancelled:
    // the cart as it was.
    $fields['rm'] = '1';
    $fields['return'] = vs_site_url('checkoutpps.php?paid=' . $key);
    $fields['cancel_return'] = vs_site_url('cart.php');
    return $fields;
}

// The cart's PayPal button: the cart as it stands becomes an order of its
// own, shown by a GET of its own (so that Back to it never asks to send a
// form again, and a page of a paid order never offers to pay again).
function vs_paypal_standard_start()
{
    $totals = vs_checkout_totals();
    vs_new_session_id();
    vs_redirect('checkoutpps.php?order=' . vs_order_open('pps', 'PayPal', $totals));
}

// The review of one order, with the form that hands it to PayPal through
// the shop.
function vs_paypal_standard_review()
{
    $key = vs_paypal_standard_key('order');
    if ($key === '') vs_redirect('cart.php');
    $order = vs_order_to_hand_over($key);
    $totals = vs_order_totals($order);
    if (!$totals['lines'] || $totals['shippingChoice'] === null) vs_redirect('cart.php');
    $pairs = vs_pairs(vs_paypal_standard_fields($totals, $key, $order['number']));
    $_SESSION['orders'][$key]['fields'] = $pairs;
    list($page, $box) = vs_step_page(vs_t('You pay on the PayPal site. Your order:'), $totals);
    vs_provider_form($box, $key, $pairs, 'Continue to PayPal', 'paypal-form', 'checkoutpps.php');
    vs_back_to_cart($box);
    vs_send($page);
}

function vs_paypal_standard_key($name)
{
    return vs_order_key($_GET, $name);
}

function vs_paypal_standard()
{
    vs_session();
    if ($_SERVER['REQUEST_METHOD'] === 'POST') {
        if (isset($_POST['order'])) vs_order_hand_over(vs_paypal_standard_url());
        vs_paypal_standard_start();
    }
    if (isset($_GET['paid'])) vs_order_return(vs_paypal_standard_key('paid'), 'pps');
    vs_paypal_standard_review();
}
