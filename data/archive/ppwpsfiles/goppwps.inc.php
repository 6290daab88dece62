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

// The fields of the cart upload.
function vs_paypal_standard_fields(array $totals, $key)
{
    $shop = vs_shop();
    $catalogue = vs_catalogue();
    $fields = array('cmd' => '_cart', 'upload' => '1', 'business' => $shop['wps']['account'],
                    'currency_code' => $shop['currency'], 'charset' => 'utf-8');
    $n = 1;
    foreach ($totals['lines'] as $line) {
        $product = $catalogue[$line['id']];
        $fields['item_name_' . $n] = $product['title'];
        $fields['item_number_' . $n] = $line['id'];
        $fields['amount_' . $n] = vs_decimal($line['unit']);
        $fields['quantity_' . $n] = $line['qty'];
        $o = 0;
        foreach (array('option1', 'option2') as $option) {
            if (isset($line[$option]) && isset($product['options'][$option]['items'][$line[$option]])) {
                $fields['on' . $o . '_' . $n] = $product['options'][$option]['label'];
                $fields['os' . $o . '_' . $n] = $product['options'][$option]['items'][$line[$option]];
                $o++;
            }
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

// The orders handed to PayPal in this session: key => array('lines' =>
// the cart's lines as they were handed over, 'location', 'shipping',
// 'paid' => whether the buyer came back paid, 'kept' => whether the cart
// then still held more). The key is the order's secret: it names the
// review page and comes back in PayPal's return address, and only that
// return empties the cart, and only of the lines that were handed over.
function vs_paypal_standard_orders()
{
    vs_session();
    return isset($_SESSION['pps']) && is_array($_SESSION['pps']) ? $_SESSION['pps'] : array();
}

function vs_paypal_standard_key($name)
{
    $key = vs_request_text($_GET, $name);
    return preg_match('/^[0-9a-f]{32}$/', $key) ? $key : '';
}

// The cart's PayPal button: the cart as it stands becomes an order of its
// own, shown by a GET of its own (so that Back to it never asks to send a
// form again, and a page of a paid order never offers to pay again).
function vs_paypal_standard_start()
{
    vs_checkout_totals();
    vs_new_session_id();
    $orders = vs_paypal_standard_orders();
    // A few orders left open in other tabs stay payable; the oldest go.
    while (count($orders) >= 8) array_shift($orders);
    $key = bin2hex(random_bytes(16));
    $orders[$key] = array('lines' => $_SESSION['cart'],
                          'location' => isset($_SESSION['location']) ? $_SESSION['location'] : null,
                          'shipping' => isset($_SESSION['shipping']) ? $_SESSION['shipping'] : null,
                          'paid' => false, 'kept' => false);
    $_SESSION['pps'] = $orders;
    vs_redirect('checkoutpps.php?order=' . $key);
}

// The review of one order, with the form that hands it to PayPal.
function vs_paypal_standard_review()
{
    $key = vs_paypal_standard_key('order');
    $orders = vs_paypal_standard_orders();
    if ($key === '' || !isset($orders[$key]) || $orders[$key]['paid']) vs_redirect('cart.php');
    $order = $orders[$key];
    $totals = vs_cart_totals(array_values($order['lines']), vs_catalogue(), vs_shop(), $order['location'], $order['shipping']);
    if (!$totals['lines'] || $totals['shippingChoice'] === null) vs_redirect('cart.php');
    list($page, $box) = vs_step_page(vs_t('You pay on the PayPal site. Your order:'), $totals);
    vs_provider_form($box, vs_paypal_standard_url(), vs_paypal_standard_fields($totals, $key), 'Continue to PayPal', 'paypal-form');
    vs_back_to_cart($box);
    vs_send($page);
}

// The buyer back from PayPal: the order is PayPal's now, so its lines leave
// the cart (a buyer who comes back to them may pay twice); what was added
// since stays, and the thanks say so. A key of no order of this session
// claims nothing: the cart, as it is, says that the order is not in it.
function vs_paypal_standard_return()
{
    $key = vs_paypal_standard_key('paid');
    $orders = vs_paypal_standard_orders();
    if ($key === '' || !isset($orders[$key])) {
        vs_notice(vs_t('This order is not in your cart.'));
        vs_redirect('cart.php');
    }
    if (!$orders[$key]['paid']) {
        foreach ($orders[$key]['lines'] as $line => $handed) {
            if (!isset($_SESSION['cart'][$line])) continue;
            $left = $_SESSION['cart'][$line]['qty'] - $handed['qty'];
            if ($left > 0) $_SESSION['cart'][$line]['qty'] = $left;
            else unset($_SESSION['cart'][$line]);
        }
        $orders[$key]['paid'] = true;
        $orders[$key]['kept'] = !empty($_SESSION['cart']);
        $orders[$key]['lines'] = array();
        $_SESSION['pps'] = $orders;
        unset($_SESSION['express']);
    }
    vs_thanks_page($orders[$key]['kept']);
}

function vs_paypal_standard()
{
    vs_session();
    if ($_SERVER['REQUEST_METHOD'] === 'POST') vs_paypal_standard_start();
    if (isset($_GET['paid'])) vs_paypal_standard_return();
    vs_paypal_standard_review();
}
