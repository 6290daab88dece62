<?php
// Checkout: the payment methods the shop offers and their pages. The amounts
// handed to a provider are the totals computed from the shop's data; the
// accounts' passwords and keys are used here, server-side, and never put
// into a page.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include __DIR__ . '/headers.php'; http_response_code(404); exit; }

// The methods offered on the cart page: page file => button text. A method
// is offered when the owner switched it on and its page was generated.
function vs_payment_methods()
{
    $shop = vs_shop();
    $methods = array();
    if ($shop['wps']['enabled'] && is_file(VOSTRELL_ROOT . '/checkoutpps.php')) $methods['checkoutpps.php'] = 'Pay with PayPal';
    if ($shop['paypal']['enabled'] && is_file(VOSTRELL_ROOT . '/checkoutpp.php')) $methods['checkoutpp.php'] = 'Check out with PayPal';
    if ($shop['authorize']['enabled']) $methods['checkoutans.php'] = 'Pay by card';
    if ($shop['google']['enabled']) $methods['checkoutgc.php'] = 'Google Checkout';
    return $methods;
}

// An amount in hundredths as the providers want it: "12.34".
function vs_decimal($amount)
{
    return number_format($amount / 100, 2, '.', '');
}

// The cart ready for paying: a started session, a valid token, lines and a
// shipping option; otherwise back to the cart page with a notice.
function vs_checkout_totals($needToken = true)
{
    vs_session();
    if ($needToken && ($_SERVER['REQUEST_METHOD'] !== 'POST' || !vs_token_ok())) vs_redirect('cart.php');
    $totals = vs_current_totals();
    if (!$totals['lines']) vs_redirect('cart.php');
    if ($totals['shippingChoice'] === null) {
        vs_notice(vs_t('Please choose a shipping option before you check out.'));
        vs_redirect('cart.php');
    }
    return $totals;
}

// The page that hands the order to a payment provider: the cart's second
// step ("Review": the customer looks at the order before paying, nothing is
// done yet), the lead text that introduces the order, then the order; the
// caller adds the provider's form, then the way back to the cart.
function vs_step_page($lead, array $totals)
{
    $page = vs_render('cart_pp_1.inc.php', array('pageID' => 3));
    $box = vs_content_box($page);
    vs_clear($box);
    vs_el($box, 'p', $lead, array('class' => 'lead'));
    vs_cart_table($box, $totals, false);
    return array($page, $box);
}

function vs_back_to_cart(DOMNode $box)
{
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => 'cart.php', 'class' => 'button secondary'));
}

// The page after a finished payment; with kept, the cart still holds what
// was not part of it (added in another tab after the hand-over).
function vs_thanks_page($kept)
{
    $page = vs_render('paymentfinal.inc.php', array());
    if ($kept) {
        $box = vs_content_box($page);
        $x = new DOMXPath($page);
        $next = $x->query('.//a[contains(concat(" ", @class, " "), " button ")]/..', $box)->item(0);
        $note = $page->createElement('p');
        $note->setAttribute('class', 'notice');
        $note->setAttribute('role', 'status');
        $note->appendChild($page->createTextNode(vs_t('Your cart still holds what you added after you went to PayPal: it was not part of this payment.')));
        $link = $page->createElement('p');
        vs_el($link, 'a', vs_t('View your cart'), array('href' => 'cart.php', 'class' => 'button'));
        if ($next) {
            $box->insertBefore($note, $next);
            $box->insertBefore($link, $next);
        } else {
            $box->appendChild($note);
            $box->appendChild($link);
        }
    }
    vs_send($page);
}

// A form that posts to a provider; fields are escaped by the DOM.
function vs_provider_form(DOMNode $box, $action, array $fields, $button, $id)
{
    $form = vs_el($box, 'form', null, array('method' => 'post', 'action' => $action, 'id' => $id));
    foreach ($fields as $name => $value) vs_hidden($form, $name, $value);
    // vs_hidden puts each field first: keep the provider's order.
    $ordered = array();
    foreach ($form->childNodes as $child) $ordered[] = $child;
    foreach (array_reverse($ordered) as $child) $form->appendChild($child);
    vs_el($form, 'button', vs_t($button), array('type' => 'submit', 'class' => 'button'));
    return $form;
}

function vs_payment_page($name)
{
    switch ($name) {
        case 'checkoutpps':
            $file = vs_data_folder() . '/goppwps.inc.php';
            if (!vs_shop()['wps']['enabled'] || !is_file($file)) vs_fail(404, 'This payment method is not available.');
            require_once $file;
            vs_paypal_standard();
        case 'checkoutans':
            $file = vs_data_folder() . '/goauthnet.inc.php';
            if (!vs_shop()['authorize']['enabled'] || !is_file($file)) vs_fail(404, 'This payment method is not available.');
            require_once $file;
            vs_authorize_net();
        case 'authnetrelay':
            $file = vs_data_folder() . '/resultauthnet.inc.php';
            if (!is_file($file)) vs_fail(404, 'This page does not exist.');
            require_once $file;
            vs_authorize_net_result();
        case 'checkoutpp':
            if (!vs_shop()['paypal']['enabled']) vs_fail(404, 'This payment method is not available.');
            vs_express_checkout();
        case 'checkoutgc':
            vs_session();
            $page = vs_render('cart.inc.php', array('pageID' => 3));
            $box = vs_content_box($page);
            vs_clear($box);
            vs_el($box, 'h2', vs_t('Google Checkout is no longer available'));
            vs_el($box, 'p', vs_t('Google closed its Google Checkout service in 2013, so no payment can be made with it. Please choose another way to pay on the cart page.'),
                  array('class' => 'notice', 'role' => 'alert'));
            vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => 'cart.php', 'class' => 'button'));
            vs_send($page);
    }
    vs_fail(404, 'This page does not exist.');
}

// ---- PayPal Express Checkout (name-value API) ---------------------------------------------

// The API's address: the live one, or the one the server's environment
// names (a sandbox, or a local stand-in for tests).
function vs_paypal_api_url()
{
    $url = getenv('VOSTRELL_PAYPAL_NVP_URL');
    return $url ? $url : 'https://api-3t.paypal.com/nvp';
}

function vs_paypal_login_url($token)
{
    $url = getenv('VOSTRELL_PAYPAL_LOGIN_URL');
    return ($url ? $url : 'https://www.paypal.com/cgi-bin/webscr?cmd=_express-checkout&token=') . rawurlencode($token);
}

// One call of the API; the answer's fields, or null when it cannot be had.
function vs_paypal_call($method, array $fields)
{
    $shop = vs_shop();
    $request = array_merge(array('METHOD' => $method, 'VERSION' => '124.0', 'USER' => $shop['paypal']['user'],
                                 'PWD' => $shop['paypal']['password'], 'SIGNATURE' => $shop['paypal']['signature']), $fields);
    $context = stream_context_create(array('http' => array(
        'method' => 'POST', 'timeout' => 30, 'ignore_errors' => true,
        'header' => "Content-Type: application/x-www-form-urlencoded\r\n",
        'content' => http_build_query($request, '', '&'))));
    $answer = @file_get_contents(vs_paypal_api_url(), false, $context);
    if ($answer === false) return null;
    parse_str($answer, $parsed);
    return $parsed;
}

function vs_paypal_ok($answer)
{
    return is_array($answer) && isset($answer['ACK']) && in_array($answer['ACK'], array('Success', 'SuccessWithWarning'), true);
}

function vs_paypal_amounts(array $totals)
{
    $fields = array(
        'PAYMENTREQUEST_0_PAYMENTACTION' => 'Sale',
        'PAYMENTREQUEST_0_CURRENCYCODE' => vs_shop()['currency'],
        'PAYMENTREQUEST_0_AMT' => vs_decimal($totals['total']),
        'PAYMENTREQUEST_0_ITEMAMT' => vs_decimal($totals['subtotal']),
        'PAYMENTREQUEST_0_SHIPPINGAMT' => vs_decimal($totals['shipping']),
        'PAYMENTREQUEST_0_HANDLINGAMT' => vs_decimal($totals['handling']),
        'PAYMENTREQUEST_0_TAXAMT' => vs_decimal($totals['tax']),
    );
    $catalogue = vs_catalogue();
    foreach ($totals['lines'] as $i => $line) {
        $fields['L_PAYMENTREQUEST_0_NAME' . $i] = $catalogue[$line['id']]['title'];
        $fields['L_PAYMENTREQUEST_0_AMT' . $i] = vs_decimal($line['unit']);
        $fields['L_PAYMENTREQUEST_0_QTY' . $i] = $line['qty'];
    }
    return $fields;
}

function vs_paypal_failure($answer)
{
    $reason = is_array($answer) && isset($answer['L_LONGMESSAGE0']) ? $answer['L_LONGMESSAGE0'] : '';
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    $box = vs_content_box($page);
    vs_clear($box);
    vs_el($box, 'p', vs_t('PayPal could not take the payment. Please try again or choose another way to pay.'),
          array('class' => 'notice', 'role' => 'alert'));
    if ($reason !== '') vs_el($box, 'p', $reason);
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => 'cart.php', 'class' => 'button'));
    http_response_code(502);
    vs_send($page);
}

// The shipping address PayPal holds for the buyer, as its details answer
// gives it, for the buyer to check before paying.
function vs_paypal_address(DOMNode $box, array $details)
{
    $field = function ($name) use ($details) {
        foreach (array('PAYMENTREQUEST_0_' . $name, $name) as $key) {
            if (isset($details[$key]) && is_string($details[$key]) && trim($details[$key]) !== '') return trim($details[$key]);
        }
        return '';
    };
    // "San Jose, CA 95131" where there is a state, "10115 Berlin" elsewhere.
    $city = $field('SHIPTOCITY');
    $place = $field('SHIPTOSTATE') !== ''
        ? trim(($city !== '' ? $city . ', ' : '') . $field('SHIPTOSTATE') . ' ' . $field('SHIPTOZIP'))
        : trim($field('SHIPTOZIP') . ' ' . $city);
    $country = $field('SHIPTOCOUNTRYNAME') !== '' ? $field('SHIPTOCOUNTRYNAME') : $field('SHIPTOCOUNTRYCODE');
    $lines = array_values(array_filter(array($field('SHIPTONAME'), $field('SHIPTOSTREET'), $field('SHIPTOSTREET2'), $place, $country), 'strlen'));
    vs_el($box, 'h2', vs_t('Shipping address'));
    if (!$lines) {
        vs_el($box, 'p', vs_t('PayPal gave no shipping address.'), array('class' => 'notice'));
        return;
    }
    $address = vs_el($box, 'address', null, array('class' => 'ship-to'));
    foreach ($lines as $i => $line) {
        if ($i > 0) vs_el($address, 'br');
        $address->appendChild($address->ownerDocument->createTextNode($line));
    }
}

function vs_express_checkout()
{
    vs_session();
    $step = vs_request_text($_POST, 'step');
    if ($_SERVER['REQUEST_METHOD'] === 'POST' && $step === '') {
        // Start: the cart's totals to PayPal, then the customer to PayPal.
        $totals = vs_checkout_totals();
        vs_new_session_id();
        $answer = vs_paypal_call('SetExpressCheckout', array_merge(vs_paypal_amounts($totals), array(
            'RETURNURL' => vs_site_url('checkoutpp.php'), 'CANCELURL' => vs_site_url('cart.php'))));
        if (!vs_paypal_ok($answer) || empty($answer['TOKEN'])) vs_paypal_failure($answer);
        $_SESSION['express'] = array('token' => $answer['TOKEN'], 'total' => $totals['total']);
        vs_redirect(vs_paypal_login_url($answer['TOKEN']));
    }
    $express = isset($_SESSION['express']) ? $_SESSION['express'] : null;
    if ($_SERVER['REQUEST_METHOD'] === 'GET' && isset($_GET['done'])) {
        // Once: the page of a finished payment, then the cart.
        $finished = isset($_SESSION['finished']) && $_SESSION['finished'] === 'express';
        unset($_SESSION['finished']);
        if (!$finished) vs_redirect('cart.php');
        vs_thanks_page(false);
    }
    if ($_SERVER['REQUEST_METHOD'] === 'GET') {
        // Back from PayPal: the order to confirm.
        $token = vs_request_text($_GET, 'token');
        $payer = vs_request_text($_GET, 'PayerID');
        if (!$express || !hash_equals($express['token'], $token) || $payer === '') vs_redirect('cart.php');
        $totals = vs_checkout_totals(false);
        $details = vs_paypal_call('GetExpressCheckoutDetails', array('TOKEN' => $token));
        if (!vs_paypal_ok($details)) vs_paypal_failure($details);
        $_SESSION['express']['payer'] = $payer;
        $page = vs_render('paymentdetails.inc.php', array());
        $box = vs_content_box($page);
        $x = new DOMXPath($page);
        foreach (iterator_to_array($x->query('.//a[contains(concat(" ", @class, " "), " button ")]/..', $box)) as $p) $p->parentNode->removeChild($p);
        vs_paypal_address($box, $details);
        vs_cart_table($box, $totals, false);
        $form = vs_el($box, 'form', null, array('method' => 'post', 'action' => 'checkoutpp.php'));
        vs_hidden($form, 'token', vs_token());
        vs_hidden($form, 'step', 'confirm');
        vs_el($form, 'button', vs_t('Pay now'), array('type' => 'submit', 'class' => 'button'));
        vs_back_to_cart($box);
        vs_send($page);
    }
    if ($step === 'confirm' && vs_token_ok() && $express && !empty($express['payer'])) {
        $totals = vs_checkout_totals(false);
        if ($totals['total'] !== $express['total']) {
            // The cart changed after PayPal was shown its total: start again.
            unset($_SESSION['express']);
            vs_notice(vs_t('Your cart changed. Please check out again.'));
            vs_redirect('cart.php');
        }
        $answer = vs_paypal_call('DoExpressCheckoutPayment', array_merge(vs_paypal_amounts($totals), array(
            'TOKEN' => $express['token'], 'PAYERID' => $express['payer'])));
        if (!vs_paypal_ok($answer)) vs_paypal_failure($answer);
        $_SESSION['cart'] = array();
        unset($_SESSION['express']);
        // The thanks come by a GET of their own: Back or a reload never
        // sends the payment's form again.
        $_SESSION['finished'] = 'express';
        vs_redirect('checkoutpp.php?done=1');
    }
    vs_redirect('cart.php');
}
