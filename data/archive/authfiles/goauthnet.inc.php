<?php
// Authorize.Net hosted payment form: the fields and the fingerprint that
// proves them, computed here with the transaction key (which stays on the
// server: only the fingerprint goes into the page).
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; }

function vs_authorize_net_url($test)
{
    $url = getenv('VOSTRELL_AUTHORIZE_NET_URL');
    if ($url) return $url;
    return $test ? 'https://test.authorize.net/gateway/transact.dll' : 'https://secure.authorize.net/gateway/transact.dll';
}

function vs_authorize_net_fields(array $totals, $sequence, $timestamp)
{
    $shop = vs_shop();
    $amount = vs_decimal($totals['total']);
    $login = $shop['authorize']['login'];
    $currency = $shop['currency'];
    $fingerprint = hash_hmac('md5', $login . '^' . $sequence . '^' . $timestamp . '^' . $amount . '^' . $currency,
                             $shop['authorize']['key']);
    $fields = array('x_login' => $login, 'x_amount' => $amount, 'x_currency_code' => $currency,
                    'x_fp_sequence' => $sequence, 'x_fp_timestamp' => $timestamp, 'x_fp_hash' => $fingerprint,
                    'x_show_form' => 'PAYMENT_FORM', 'x_relay_response' => 'TRUE',
                    'x_relay_url' => vs_site_url('authnetrelay.php'),
                    'x_description' => $shop['name'], 'x_tax' => vs_decimal($totals['tax']),
                    'x_freight' => vs_decimal($totals['shipping'] + $totals['handling']));
    if ($shop['authorize']['test']) $fields['x_test_request'] = 'TRUE';
    return $fields;
}

// The cart's Pay by card button posts here; the review follows by a GET
// of its own, so that Back to it never asks to send a form again.
function vs_authorize_net()
{
    vs_session();
    if ($_SERVER['REQUEST_METHOD'] === 'POST') {
        vs_checkout_totals();
        vs_new_session_id();
        $_SESSION['cardreview'] = true;
        vs_redirect('checkoutans.php');
    }
    if (empty($_SESSION['cardreview'])) vs_redirect('cart.php');
    $totals = vs_checkout_totals(false);
    list($page, $box) = vs_step_page(vs_t('You enter your card on the secure Authorize.Net page. Your order:'), $totals);
    $fields = vs_authorize_net_fields($totals, (string)random_int(100000, 999999999), (string)time());
    vs_provider_form($box, vs_authorize_net_url(vs_shop()['authorize']['test']), $fields, 'Continue to the card payment', 'authnet-form');
    vs_back_to_cart($box);
    vs_send($page);
}
