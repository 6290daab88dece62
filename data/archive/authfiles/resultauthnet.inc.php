<?php
// The relay page: Authorize.Net posts the payment's result here and shows
// the customer what this page answers.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; }

function vs_authorize_net_result()
{
    $code = vs_request_text($_POST, 'x_response_code');
    if ($code === '1') vs_send(vs_render('paymentfinal.inc.php', array()));
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    $box = vs_content_box($page);
    vs_clear($box);
    vs_el($box, 'p', vs_t('The card payment did not go through.'), array('class' => 'notice', 'role' => 'alert'));
    if (isset($_POST['x_response_reason_text']) && is_string($_POST['x_response_reason_text'])) {
        vs_el($box, 'p', substr($_POST['x_response_reason_text'], 0, 300));
    }
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => vs_site_url('cart.php'), 'class' => 'button'));
    vs_send($page);
}
