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

// The fingerprint that proves a form's amount to Authorize.Net.
function vs_authorize_net_fingerprint($sequence, $timestamp, $amount)
{
    $shop = vs_shop();
    return hash_hmac('md5', $shop['authorize']['login'] . '^' . $sequence . '^' . $timestamp . '^' . $amount . '^' . $shop['currency'],
                     $shop['authorize']['key']);
}

// The fields that prove the form to Authorize.Net, made anew with each
// fingerprint.
const VS_AUTHORIZE_NET_FINGERPRINT = array('x_fp_sequence', 'x_fp_timestamp', 'x_fp_hash');

// Authorize.Net takes a fingerprint for 15 minutes; the shop shows one for
// at most 10 (a review shown later gets a new one) and hands one over for
// at most 14, so that the customer has a minute to reach the provider.
const VS_AUTHORIZE_NET_SHOWN = 600;
const VS_AUTHORIZE_NET_SENT = 840;

// The hosted form's fields as name/value pairs: the amounts with their
// fingerprint, and each line as a line item (product number or reference,
// name, options, quantity, unit price; Authorize.Net takes 30 lines of 31
// bytes of a name and 255 of a description), so that the owner can
// ship what was paid from Authorize.Net's record.
function vs_authorize_net_fields(array $totals, $sequence, $timestamp, $number)
{
    $shop = vs_shop();
    $amount = vs_decimal($totals['total']);
    $login = $shop['authorize']['login'];
    $currency = $shop['currency'];
    $fingerprint = vs_authorize_net_fingerprint($sequence, $timestamp, $amount);
    $fields = array('x_login' => $login, 'x_amount' => $amount, 'x_currency_code' => $currency,
                    'x_fp_sequence' => $sequence, 'x_fp_timestamp' => $timestamp, 'x_fp_hash' => $fingerprint,
                    'x_show_form' => 'PAYMENT_FORM', 'x_relay_response' => 'TRUE',
                    'x_relay_url' => vs_site_url('authnetrelay.php'),
                    // The order's number (20 bytes at most): a second
                    // payment of it can be refused as a duplicate.
                    'x_invoice_num' => vs_provider_text($number, 20),
                    'x_description' => vs_provider_text($shop['name'], 255), 'x_tax' => vs_decimal($totals['tax']),
                    'x_freight' => vs_decimal($totals['shipping'] + $totals['handling']));
    if ($shop['authorize']['test']) $fields['x_test_request'] = 'TRUE';
    $pairs = vs_pairs($fields);
    $lines = $totals['lines'];
    // More lines than the form takes: the last item stands for the rest.
    $own = count($lines) > 30 ? 29 : count($lines);
    foreach (array_slice($lines, 0, $own) as $line) {
        $record = vs_line_record($line);
        $pairs[] = array('x_line_item', implode('<|>', array(vs_provider_text($record['reference'], 31, '<|>'),
                                                             vs_provider_text($record['title'], 31, '<|>'),
                                                             vs_provider_described($record, 255, '<|>'),
                                                             (string)$record['qty'], vs_decimal($record['unit']), 'N')));
    }
    $rest = array_slice($lines, $own);
    if ($rest) {
        $sum = 0;
        foreach ($rest as $line) $sum += $line['total'];
        $pairs[] = array('x_line_item', implode('<|>', array('more', vs_provider_text(sprintf(vs_t('%d more lines'), count($rest)), 31, '<|>'),
                                                             vs_authorize_net_rest($rest, 255), '1', vs_decimal($sum), 'N')));
    }
    return $pairs;
}

// The lines the form's last item stands for, in its description of limit
// bytes: as many as fit named whole ("2 x Rake [GT-RAKE]"), in their
// order, the others summed up in words (how many, for how much).
function vs_authorize_net_rest(array $rest, $limit)
{
    $named = array();
    foreach ($rest as $line) {
        $record = vs_line_record($line);
        $named[] = vs_provider_plain($record['qty'] . ' x ' . $record['title']
                                     . ($record['options'] ? ' (' . vs_provider_options($record['options'], PHP_INT_MAX) . ')' : '')
                                     . ' [' . $record['reference'] . ']', '<|>');
    }
    for ($whole = count($rest); $whole >= 0; $whole--) {
        $text = implode('; ', array_slice($named, 0, $whole));
        $others = array_slice($rest, $whole);
        if ($others) {
            $sum = 0;
            foreach ($others as $line) $sum += $line['total'];
            $money = vs_provider_plain(vs_money($sum));
            if ($whole === 0) $summary = sprintf(vs_t('%1$d lines for %2$s'), count($others), $money);
            elseif (count($others) === 1) $summary = sprintf(vs_t('and 1 more line for %s'), $money);
            else $summary = sprintf(vs_t('and %1$d more lines for %2$s'), count($others), $money);
            $text = $whole === 0 ? $summary : $text . '; ' . $summary;
        }
        if (vs_bytes($text) <= $limit) return $text;
    }
    return vs_cut_words($text, $limit);
}

// The cart's Pay by card button posts here; the review follows by a GET
// of its own, so that Back to it never asks to send a form again. The
// review's form comes back here, and the shop hands it over.
function vs_authorize_net()
{
    // The relay page's way back after a payment: that page said what
    // happened, and the cart need not say it again.
    if (isset($_GET['paid'])) vs_relay_landing(vs_order_key($_GET, 'paid'));
    vs_session();
    if ($_SERVER['REQUEST_METHOD'] === 'POST') {
        if (isset($_POST['order'])) {
            vs_order_hand_over(vs_authorize_net_url(vs_shop()['authorize']['test']), 'vs_authorize_net_form_check',
                               'checkoutans.php?order=' . vs_order_key($_POST, 'order'));
        }
        $totals = vs_checkout_totals();
        vs_new_session_id();
        vs_redirect('checkoutans.php?order=' . vs_order_open('card', 'Authorize.Net', $totals));
    }
    // The way back from the provider's site, whose page thanked already:
    // the relay's word, taken as the session's orders are read, ended the
    // order, and the customer lands in the shop.
    if (isset($_GET['paid'])) vs_order_return(vs_order_key($_GET, 'paid'), 'card', false);
    // The way back from the provider's site after it refused the payment.
    if (isset($_GET['declined'])) vs_order_declined(vs_order_key($_GET, 'declined'));
    if (isset($_GET['duplicate'])) vs_order_declined(vs_order_key($_GET, 'duplicate'));
    $key = vs_order_key($_GET, 'order');
    if ($key === '') vs_redirect('cart.php');
    $order = vs_order_to_hand_over($key);
    $totals = vs_order_totals($order);
    if (!$totals['lines'] || $totals['shippingChoice'] === null) vs_redirect('cart.php');
    // The review shown again (a reload, a second tab) shows the fields it
    // showed, so that any of its pages hands the order over; a fingerprint
    // goes stale, so after a few minutes the fields are made anew.
    $pairs = $order['fields'];
    if (!$pairs || !isset($order['fieldsAt']) || time() - $order['fieldsAt'] > VS_AUTHORIZE_NET_SHOWN) {
        $pairs = vs_authorize_net_renew($key, $totals);
    }
    list($page, $box) = vs_step_page(vs_t('You enter your card on the secure Authorize.Net page. Your order:'), $totals);
    vs_provider_form($box, $key, $pairs, 'Continue to the card payment', 'authnet-form', 'checkoutans.php');
    vs_back_to_cart($box);
    vs_send($page);
}

// The review's fields with a new fingerprint; every form the review showed
// before still hands the order over while its own fingerprint is fresh.
function vs_authorize_net_renew($key, array $totals)
{
    $pairs = vs_authorize_net_fields($totals, (string)random_int(100000, 999999999), (string)time(),
                                     $_SESSION['orders'][$key]['number']);
    $_SESSION['orders'][$key]['fields'] = $pairs;
    $_SESSION['orders'][$key]['fieldsAt'] = time();
    return $pairs;
}

// A card form sent back to be handed over, against the order's fields: the
// same fields but for the fingerprint, and a fingerprint the shop made for
// this amount (any of the review's showings, however often it was renewed
// since). A fingerprint too old for Authorize.Net is not sent: the order's
// fields are renewed for its review, which asks the customer to continue
// again.
function vs_authorize_net_form_check(array $sent, array $order, $key)
{
    // The fields but the fingerprint's, and the fingerprint's (null for a
    // field sent twice).
    $split = function (array $pairs) {
        $kept = array();
        $proof = array();
        foreach ($pairs as $pair) {
            if (in_array($pair[0], VS_AUTHORIZE_NET_FINGERPRINT, true)) $proof[$pair[0]] = isset($proof[$pair[0]]) ? null : $pair[1];
            else $kept[] = $pair;
        }
        return array(vs_pair_texts($kept), $proof);
    };
    list($given) = $split($order['fields']);
    list($rest, $proof) = $split($sent);
    if ($rest !== $given) return 'changed';
    if (count($proof) !== 3 || in_array(null, $proof, true) || !ctype_digit($proof['x_fp_timestamp'])) return 'changed';
    $amount = '';
    foreach ($order['fields'] as $pair) if ($pair[0] === 'x_amount') $amount = $pair[1];
    if (!hash_equals(vs_authorize_net_fingerprint($proof['x_fp_sequence'], $proof['x_fp_timestamp'], $amount), $proof['x_fp_hash'])) {
        return 'changed';
    }
    if (time() - (int)$proof['x_fp_timestamp'] <= VS_AUTHORIZE_NET_SENT) return 'same';
    vs_authorize_net_renew($key, vs_order_totals($order));
    return 'stale';
}
