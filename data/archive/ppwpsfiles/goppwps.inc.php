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
    $fields['return'] = vs_site_url('index.php');
    $fields['cancel_return'] = vs_site_url('cart.php');
    return $fields;
}

function vs_paypal_standard()
{
    $totals = vs_checkout_totals();
    vs_new_session_id();
    list($page, $box) = vs_step_page(vs_t('You pay on the PayPal site. Your order:'), $totals);
    vs_provider_form($box, vs_paypal_standard_url(), vs_paypal_standard_fields($totals), 'Continue to PayPal', 'paypal-form');
    vs_send($page);
}
