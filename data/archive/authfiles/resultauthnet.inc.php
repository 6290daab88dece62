<?php
// The relay page: Authorize.Net posts the payment's result here and shows
// the customer what this page answers.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; }

// What Authorize.Net says of a payment: approved (response code 1),
// declined (2), not made for an error (3; reason 11: refused as a
// duplicate, a second payment of an invoice it took a payment of), held for
// review (4: a payment received, not a refused one). Null for anything else.
function vs_authorize_net_outcome($code, $reasonCode)
{
    switch ($code) {
        case '1': return 'paid';
        case '4': return 'held';
        case '2': return 'declined';
        case '3': return $reasonCode === '11' ? 'duplicate' : 'declined';
    }
    return null;
}

// What tells one payment the relay is told of from another: Authorize.Net's
// number of the transaction; without one (a test transaction is numbered
// 0), the whole post, which the same post sent again (a reload) repeats.
function vs_authorize_net_payment_id()
{
    $number = vs_request_text($_POST, 'x_trans_id');
    if (preg_match('/^[1-9][0-9]{0,29}\z/', $number)) return substr(hash('sha256', 'transaction:' . $number), 0, 32);
    $fields = $_POST;
    ksort($fields);
    return substr(hash('sha256', 'post:' . serialize($fields)), 0, 32);
}

// What the relay page says of an order the customer paid more than once
// (Back to the provider's form, another card): every payment Authorize.Net
// told of, and that the shop should pay one back. words: 'paid' or 'held'
// for each.
function vs_authorize_net_paid_again_text(array $words)
{
    $held = count(array_keys($words, 'held', true));
    if (count($words) > 2) {
        return sprintf(vs_t('Authorize.Net received %1$d payments for this order: this cart was paid %1$d times. Please ask the shop to pay back all but one of them.'),
                       count($words));
    }
    if ($held === 0) return vs_t('Authorize.Net took two payments for this order: this cart was paid twice. Please ask the shop to pay one of them back.');
    if ($held === 1) return vs_t('Authorize.Net took a payment for this order and holds another one for review: this cart was paid twice. Please ask the shop to pay one of them back.');
    return vs_t('Authorize.Net received two payments for this order and holds both for review: this cart was paid twice. Please ask the shop to pay one of them back.');
}

function vs_authorize_net_paid_again_heading(array $words)
{
    return count($words) > 2 ? sprintf(vs_t('This cart was paid %d times'), count($words)) : vs_t('This cart was paid twice');
}

function vs_authorize_net_result()
{
    $key = vs_order_key($_POST, 'order');
    $number = vs_request_text($_POST, 'x_invoice_num');
    $reason = vs_reason_text(vs_request_text($_POST, 'x_response_reason_text'));
    $result = vs_authorize_net_outcome(vs_request_text($_POST, 'x_response_code'),
                                       vs_request_text($_POST, 'x_response_reason_code'));
    // What happened is recorded for the buyer's session, which this request
    // is not (the provider posts it): it becomes the order's state however
    // the buyer leaves this page.
    if ($result !== null) vs_relay_record($key, $number, $result, $reason, vs_authorize_net_payment_id());
    // What the relay knows of the order now, this post included: more than
    // one payment when the customer paid it again.
    $known = $key !== '' ? vs_relay_known($key, $number) : null;
    $payments = $known !== null ? vs_relay_payment_words($known) : array();
    // Authorize.Net shows this page on its own site (every address of it
    // absolute to the shop): its way back takes the buyer into the shop.
    // Held for review is a payment received: the customer must not be asked
    // to pay again; Authorize.Net (and the owner) settle it, so the order is
    // done with as a paid one is. A second payment of the order is named
    // with the first: the customer should ask the shop for one back.
    if ($result === 'paid' || $result === 'held') {
        $again = count($payments) > 1;
        $held = $result === 'held';
        vs_thanks_page('Authorize.Net', null, vs_site_url($key !== '' ? 'checkoutans.php?paid=' . $key : 'index.php'), true,
                       $again ? vs_authorize_net_paid_again_text($payments)
                              : ($held ? vs_t('Authorize.Net received your card payment and holds it for review. Authorize.Net tells you when the review is done: please do not pay this order again.')
                                       : null),
                       $again ? vs_authorize_net_paid_again_heading($payments) : ($held ? vs_t('Your payment is held for review') : null));
    }
    // Refused on a later try (Back to the provider's form, another card)
    // for an order whose payment was taken or is held for review already:
    // the order stays paid, and the customer must not pay it again (or,
    // paid more than once, should ask for a payment back).
    $earlier = ($result === 'declined' || $result === 'duplicate') && $known !== null ? $known['result'] : null;
    if ($earlier === 'paid' || $earlier === 'held') {
        $page = vs_render('cart.inc.php', array('pageID' => 3));
        vs_page_without_cart($page);
        if (count($payments) > 1) {
            vs_heading($page, vs_authorize_net_paid_again_heading($payments));
            $said = vs_t('Authorize.Net refused this card.') . ' ' . vs_authorize_net_paid_again_text($payments);
        } else {
            vs_heading($page, $earlier === 'held' ? vs_t('Your payment is held for review') : vs_t('This order was paid already'));
            $said = $earlier === 'held'
                ? vs_t('Authorize.Net refused this card, but it holds a payment for this order, received before, for review. Please do not pay it again.')
                : vs_t('Authorize.Net refused this card, but it took the payment for this order before: the order is paid. Please do not pay it again.');
        }
        $box = vs_content_box($page);
        vs_clear($box);
        vs_el($box, 'p', $said, array('class' => 'notice', 'role' => 'alert'));
        if ($reason !== '') vs_el($box, 'p', $reason);
        vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the shop'),
              array('href' => vs_site_url('checkoutans.php?paid=' . $key), 'class' => 'button'));
        vs_absolute_addresses($page);
        vs_send($page);
    }
    // Refused: the page is made from the cart's, and says in its heading
    // what happened rather than naming a cart it does not show. A refusal
    // as a duplicate took nothing now, but says that the order may have
    // been paid before.
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    vs_page_without_cart($page);
    $duplicate = $result === 'duplicate';
    vs_heading($page, $duplicate ? vs_t('This order may have been paid already') : vs_t('Your card payment did not go through'));
    $box = vs_content_box($page);
    vs_clear($box);
    vs_el($box, 'p', $duplicate ? vs_order_refused_text(array('provider' => 'Authorize.Net', 'duplicate' => true))
                                : vs_t('Authorize.Net took no payment. Please try again or choose another way to pay.'),
          array('class' => 'notice', 'role' => 'alert'));
    if ($reason !== '') vs_el($box, 'p', $reason);
    // Its way back tells the buyer's cart too (the record may be missing).
    $back = 'cart.php';
    if ($key !== '' && $result !== null) $back = 'checkoutans.php?' . ($duplicate ? 'duplicate=' : 'declined=') . $key;
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => vs_site_url($back), 'class' => 'button'));
    vs_absolute_addresses($page);
    vs_send($page);
}
