<?php
// The relay page: Authorize.Net posts the payment's result here and shows
// the customer what this page answers.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; }

function vs_authorize_net_result()
{
    $code = vs_request_text($_POST, 'x_response_code');
    // Authorize.Net shows this page on its own site (every address of it
    // absolute to the shop), and sends it back the order's key with the
    // result: the page's way back to the shop takes the paid order out of
    // the buyer's cart and lands in the shop.
    // Held for review (4) is a payment received, not a refused one: the
    // customer must not be asked to pay again; Authorize.Net (and the
    // owner) settle it, so the order is done with as a paid one is.
    if ($code === '1' || $code === '4') {
        $key = vs_order_key($_POST, 'order');
        vs_thanks_page('Authorize.Net', false, vs_site_url($key !== '' ? 'checkoutans.php?paid=' . $key : 'index.php'), true,
                       $code === '4' ? vs_t('Authorize.Net received your card payment and holds it for review. Authorize.Net tells you when the review is done: please do not pay this order again.')
                                     : null);
    }
    // Declined (2) or failed (3): the page is made from the cart's, and says
    // in its heading what happened rather than naming a cart it does not
    // show.
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    vs_heading($page, vs_t('Your card payment did not go through'));
    $box = vs_content_box($page);
    vs_clear($box);
    vs_el($box, 'p', vs_t('Authorize.Net took no payment. Please try again or choose another way to pay.'),
          array('class' => 'notice', 'role' => 'alert'));
    if (isset($_POST['x_response_reason_text']) && is_string($_POST['x_response_reason_text'])) {
        vs_el($box, 'p', substr($_POST['x_response_reason_text'], 0, 300));
    }
    // The refusal is recorded on the order for the buyer's session, which
    // this request is not (the provider posts it), so that its number is
    // never carried to a new checkout, however the buyer leaves this page;
    // its way back also tells the buyer's cart that nothing was paid.
    $key = vs_order_key($_POST, 'order');
    vs_decline_record($key, vs_request_text($_POST, 'x_invoice_num'));
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'),
          array('href' => vs_site_url($key !== '' ? 'checkoutans.php?declined=' . $key : 'cart.php'), 'class' => 'button'));
    vs_absolute_addresses($page);
    vs_send($page);
}
