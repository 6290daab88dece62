<?php
// PayPal Website Payments Standard: the form that hands the cart to PayPal,
// built from the totals computed by the engine.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; }

function vs_paypal_standard_url()
{
    $url = getenv('VOSTRELL_PAYPAL_STANDARD_URL');
    return $url ? $url : 'https://www.paypal.com/cgi-bin/webscr';
}

// The fields of the cart upload.
function vs_paypal_standard_fields(array $totals)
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
    // and empties the cart, by a plain GET (the session's cookie does not
    // come with another site's POST). Cancelled: the cart as it was.
    $fields['rm'] = '1';
    $fields['return'] = vs_site_url('checkoutpps.php?paid=' . vs_paypal_standard_return_key());
    $fields['cancel_return'] = vs_site_url('cart.php');
    return $fields;
}

// The key of this session's return from PayPal: only a return that brings
// it empties the cart, so a link from elsewhere cannot. It stays the same
// for the session, so every PayPal form the buyer opened brings it back.
function vs_paypal_standard_return_key()
{
    vs_session();
    if (empty($_SESSION['paid']) || !is_string($_SESSION['paid'])) $_SESSION['paid'] = bin2hex(random_bytes(16));
    return $_SESSION['paid'];
}

// The buyer back from PayPal: the order is PayPal's now, so the cart is
// emptied (a buyer who comes back to a full cart may pay twice), and the
// shop thanks for the order.
function vs_paypal_standard_return()
{
    vs_session();
    $paid = vs_request_text($_GET, 'paid');
    if (!empty($_SESSION['paid']) && is_string($_SESSION['paid']) && $paid !== '' && hash_equals($_SESSION['paid'], $paid)) {
        $_SESSION['cart'] = array();
        unset($_SESSION['paid'], $_SESSION['express']);
    }
    vs_send(vs_render('paymentfinal.inc.php', array()));
}

function vs_paypal_standard()
{
    if ($_SERVER['REQUEST_METHOD'] === 'GET' && isset($_GET['paid'])) vs_paypal_standard_return();
    $totals = vs_checkout_totals();
    vs_new_session_id();
    list($page, $box) = vs_step_page(vs_t('You pay on the PayPal site. Your order:'), $totals);
    vs_provider_form($box, vs_paypal_standard_url(), vs_paypal_standard_fields($totals), 'Continue to PayPal', 'paypal-form');
    vs_send($page);
}
