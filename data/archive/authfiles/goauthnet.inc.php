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

// The hosted form's fields as name/value pairs: the amounts with their
// fingerprint, and each line as a line item (product number or reference,
// name, options, quantity, unit price; Authorize.Net takes 30 lines of 31
// characters of a name and 255 of a description), so that the owner can
// ship what was paid from Authorize.Net's record.
function vs_authorize_net_fields(array $totals, $sequence, $timestamp, $number)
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
                    // The order's number (20 characters at most): a second
                    // payment of it can be refused as a duplicate.
                    'x_invoice_num' => vs_provider_text($number, 20),
                    'x_description' => vs_provider_text($shop['name'], 255), 'x_tax' => vs_decimal($totals['tax']),
                    'x_freight' => vs_decimal($totals['shipping'] + $totals['handling']));
    if ($shop['authorize']['test']) $fields['x_test_request'] = 'TRUE';
    $pairs = vs_pairs($fields);
    $items = array();
    foreach ($totals['lines'] as $line) {
        $record = vs_line_record($line);
        $description = $record['title'] . ($record['chosen'] !== '' ? ' (' . $record['chosen'] . ')' : '');
        $items[] = implode('<|>', array(vs_provider_text($record['reference'], 31, '<|>'),
                                        vs_provider_text($record['title'], 31, '<|>'),
                                        vs_provider_text($description, 255, '<|>'), (string)$record['qty'],
                                        vs_decimal($record['unit']), 'N'));
    }
    if (count($items) > 30) {
        // More lines than the form takes: the last item stands for the rest,
        // named in its description as far as it goes.
        $rest = array();
        foreach (array_slice($totals['lines'], 29) as $line) {
            $record = vs_line_record($line);
            $rest[] = $record['qty'] . ' x ' . $record['title'] . ($record['chosen'] !== '' ? ' (' . $record['chosen'] . ')' : '')
                    . ' [' . $record['reference'] . ']';
        }
        $sum = 0;
        foreach (array_slice($totals['lines'], 29) as $line) $sum += $line['total'];
        $items = array_slice($items, 0, 29);
        $items[] = implode('<|>', array('more', vs_provider_text(vs_t('More lines'), 31, '<|>'),
                                        vs_provider_text(implode('; ', $rest), 255, '<|>'), '1', vs_decimal($sum), 'N'));
    }
    foreach ($items as $item) $pairs[] = array('x_line_item', $item);
    return $pairs;
}

// The cart's Pay by card button posts here; the review follows by a GET
// of its own, so that Back to it never asks to send a form again. The
// review's form comes back here, and the shop hands it over.
function vs_authorize_net()
{
    vs_session();
    if ($_SERVER['REQUEST_METHOD'] === 'POST') {
        if (isset($_POST['order'])) vs_order_hand_over(vs_authorize_net_url(vs_shop()['authorize']['test']));
        $totals = vs_checkout_totals();
        vs_new_session_id();
        vs_redirect('checkoutans.php?order=' . vs_order_open('card', 'Authorize.Net', $totals));
    }
    // The way back from the provider's site, whose page thanked already:
    // the paid order leaves the cart and the customer is in the shop.
    if (isset($_GET['paid'])) vs_order_return(vs_order_key($_GET, 'paid'), 'Authorize.Net', false);
    $key = vs_order_key($_GET, 'order');
    if ($key === '') vs_redirect('cart.php');
    $order = vs_order_to_hand_over($key);
    $totals = vs_order_totals($order);
    if (!$totals['lines'] || $totals['shippingChoice'] === null) vs_redirect('cart.php');
    // The review shown again (a reload, a second tab) shows the fields it
    // showed, so that any of its pages hands the order over; a fingerprint
    // goes stale, so after a few minutes the fields are made anew.
    $pairs = $order['fields'];
    if (!$pairs || !isset($order['fieldsAt']) || time() - $order['fieldsAt'] > 600) {
        $pairs = vs_authorize_net_fields($totals, (string)random_int(100000, 999999999), (string)time(), $order['number']);
        $_SESSION['orders'][$key]['fields'] = $pairs;
        $_SESSION['orders'][$key]['fieldsAt'] = time();
    }
    list($page, $box) = vs_step_page(vs_t('You enter your card on the secure Authorize.Net page. Your order:'), $totals);
    vs_provider_form($box, $key, $pairs, 'Continue to the card payment', 'authnet-form', 'checkoutans.php');
    vs_back_to_cart($box);
    vs_send($page);
}
