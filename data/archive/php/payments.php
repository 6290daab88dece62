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
    // A cart changed by a publication is shown again, with what changed,
    // before anything is paid.
    if (vs_cart_reconcile()) vs_redirect('cart.php');
    $totals = vs_current_totals();
    if (!$totals['lines']) {
        vs_order_emptied_notice();
        vs_redirect('cart.php');
    }
    if ($totals['shippingChoice'] === null) {
        vs_notice(vs_t('Please choose a shipping option before you check out.'));
        vs_redirect('cart.php');
    }
    return $totals;
}

// ---- Orders handed to a payment provider ------------------------------------------------

// The shop keeps no orders: the provider's record is the owner's only one.
// While a customer pays, the session keeps the orders that reached a review
// page: key => array('kind' => 'pps' | 'card' | 'express', 'provider' =>
// the provider's name, 'lines' => the cart's lines as reviewed, 'location',
// 'shipping', 'total' => as reviewed, 'fields' => the fields the review
// page hands over, 'paid' => the buyer came back paid (the order's lines
// left the cart), 'thanked' => the thanks were shown, 'kept' => the cart
// then held more, 'overtaken' => another order was paid after this one was
// reviewed (that order's provider and when it went), 'number' => the order's number in the provider's invoice field,
// 'handedAt' => when the shop handed this order to the provider (0: never),
// 'replaced' => another order of the cart was handed over instead (its
// provider and time), 'declined' => the card's provider refused its
// payment (its relay said so, or its page's way back), 'token' and 'payer' => Express Checkout's). The key
// is the order's secret: it names the review page, goes along with the
// hand-over and comes back in the provider's return address.
function vs_orders()
{
    vs_session();
    if (!isset($_SESSION['orders']) || !is_array($_SESSION['orders'])) return array();
    // An order opened by the engine before it recorded hand-overs and
    // numbers gets them now, once.
    foreach ($_SESSION['orders'] as $key => $order) {
        if (isset($order['number'])) continue;
        $_SESSION['orders'][$key] = array_merge(array('handedAt' => 0, 'replaced' => null), $order,
                                                array('number' => vs_order_number()));
    }
    // A card payment the provider refused, as its relay told the server:
    // the order is declined however the customer left the provider's page.
    foreach ($_SESSION['orders'] as $key => $order) {
        if ($order['kind'] !== 'card' || empty($order['handedAt']) || !empty($order['declined']) || $order['paid']
            || $order['thanked'] || $order['overtaken']) continue;
        if (!vs_decline_take($key, $order['number'])) continue;
        $_SESSION['orders'][$key]['declined'] = true;
        vs_order_declined_notice($order);
    }
    return $_SESSION['orders'];
}

// ---- Refused card payments, as the provider's relay tells the server ----
// The relay reaches the shop without the customer's session, so a refusal
// is kept in a file of the server's session folder, named after a hash of
// the order's key (its secret) and holding the invoice number; the
// customer's session takes it over on its next page and removes it. A
// record older than a day is of a session long gone.
const VS_DECLINES_KEPT = 86400;
const VS_DECLINES_MOST = 2000;

function vs_declines_folder()
{
    $base = (string)session_save_path();
    if (strpos($base, ';') !== false) $base = substr($base, strrpos($base, ';') + 1);
    if ($base === '' || !is_dir($base) || !is_writable($base)) $base = sys_get_temp_dir();
    return rtrim($base, '/\\') . '/vostrell-declined-' . substr(hash('sha256', VOSTRELL_ROOT), 0, 16);
}

function vs_decline_file($key)
{
    return vs_declines_folder() . '/' . hash('sha256', 'declined:' . $key);
}

// The relay's word that the provider refused the payment of the order of
// this key under this invoice number.
function vs_decline_record($key, $number)
{
    if ($key === '' || !preg_match('/^[0-9A-Z]{1,20}$/', $number)) return;
    $folder = vs_declines_folder();
    if (!is_dir($folder) && !@mkdir($folder, 0700, true) && !is_dir($folder)) return;
    $files = glob($folder . '/*') ?: array();
    $ages = array();
    foreach ($files as $file) {
        $at = @filemtime($file);
        if ($at === false || time() - $at > VS_DECLINES_KEPT) @unlink($file);
        else $ages[$file] = $at;
    }
    // Many records at once (posts that are no relay's): the oldest go.
    asort($ages);
    while (count($ages) >= VS_DECLINES_MOST) {
        reset($ages);
        @unlink(key($ages));
        array_shift($ages);
    }
    @file_put_contents(vs_decline_file($key), $number, LOCK_EX);
}

// Whether the provider refused the payment of this order (its key and
// number): the record is taken over by the session and removed.
function vs_decline_take($key, $number)
{
    $file = vs_decline_file($key);
    if (!is_file($file)) return false;
    $recorded = @file_get_contents($file);
    @unlink($file);
    return is_string($recorded) && $recorded !== '' && hash_equals($recorded, (string)$number);
}

// Whether an order's number is one whose payment a provider refused: it is
// never carried to a new order, and no order under it is spoken of as one
// that may have been paid.
function vs_order_number_declined(array $orders, $number)
{
    foreach ($orders as $order) {
        if (!empty($order['declined']) && $order['number'] === $number) return true;
    }
    return false;
}

function vs_order_key(array $source, $name)
{
    $key = vs_request_text($source, $name);
    return preg_match('/^[0-9a-f]{32}$/', $key) ? $key : '';
}

// An order's number for the providers' invoice fields, so that a provider
// set to refuse a second payment of one invoice refuses it: the day and 48
// random bits, 18 letters and digits, unique per order (the shop keeps no
// list of orders to count from) and within every provider's field
// (Authorize.Net takes 20 characters).
function vs_order_number()
{
    return gmdate('ymd') . strtoupper(bin2hex(random_bytes(6)));
}

// The invoice number of a new order of the cart as it stands. While an
// order of this session that went to a provider with these very lines,
// quantities, choices and total has not come back, the customer may have
// paid it there and come back another way (the provider's Back, a
// bookmark, a tab left open): a new checkout of the same cart carries that
// order's number, so that a provider set to refuse a second payment of one
// invoice refuses it, whichever provider is chosen now. A cart that
// differs is another order, with a number of its own.
function vs_order_number_for_cart()
{
    $found = null;
    $orders = vs_orders();
    foreach ($orders as $order) {
        if (empty($order['handedAt']) || $order['paid'] || $order['thanked'] || $order['overtaken']) continue;
        if (vs_order_number_declined($orders, $order['number']) || !vs_order_is_cart($order)) continue;
        if ($found === null || $order['handedAt'] >= $found['handedAt']) $found = $order;
    }
    return $found !== null ? $found['number'] : vs_order_number();
}

// The cart as it stands becomes an order of its own.
function vs_order_open($kind, $provider, array $totals, array $extra = array())
{
    $orders = vs_orders();
    // A few orders left open in other tabs stay. The oldest never handed
    // over go first: an order handed over may still come back paid, and
    // its return must find it. Only when every order kept was handed over
    // does the oldest of them go.
    while (count($orders) >= 8) {
        $gone = null;
        foreach ($orders as $other => $order) {
            if (empty($order['handedAt']) && !$order['paid']) { $gone = $other; break; }
        }
        if ($gone === null) { array_shift($orders); continue; }
        unset($orders[$gone]);
    }
    $key = bin2hex(random_bytes(16));
    $orders[$key] = array_merge(array('kind' => $kind, 'provider' => $provider, 'lines' => $_SESSION['cart'],
                                      'location' => $totals['location'], 'shipping' => $totals['shippingChoice'],
                                      'total' => $totals['total'], 'fields' => array(), 'paid' => false,
                                      'thanked' => false, 'kept' => false, 'overtaken' => false,
                                      'number' => vs_order_number_for_cart(), 'handedAt' => 0, 'replaced' => null),
                               $extra);
    $_SESSION['orders'] = $orders;
    return $key;
}

// The moment the shop hands an order over: from then on it is the
// provider's, and neither it nor any other order of the cart reviewed
// before is handed over again (a second tab, Back, the form sent again
// could pay it twice). A customer who did not pay checks out again, which
// makes a new order.
function vs_order_record_hand_over($key)
{
    $orders = vs_orders();
    $now = time();
    $orders[$key]['handedAt'] = $now;
    foreach ($orders as $other => $order) {
        if ($other === $key || $order['paid'] || !empty($order['handedAt']) || !empty($order['replaced'])) continue;
        $orders[$other]['replaced'] = array('provider' => $orders[$key]['provider'], 'at' => $now);
    }
    $_SESSION['orders'] = $orders;
}

// Whether an order (or another of its cart in its place) went to a provider.
function vs_order_was_handed(array $order)
{
    return !empty($order['handedAt']) || !empty($order['replaced']);
}

// A time as every customer reads it alike, whatever the server's zone.
function vs_time_text($time)
{
    return gmdate('Y-m-d H:i', (int)$time) . ' UTC';
}

// To which provider and when an order (or another of its cart in its
// place) went.
function vs_order_handed_to(array $order)
{
    return !empty($order['handedAt']) ? array($order['provider'], $order['handedAt'])
                                      : array($order['replaced']['provider'], $order['replaced']['at']);
}

function vs_order_handed_at_text(array $order)
{
    list($provider, $at) = vs_order_handed_to($order);
    return sprintf(vs_t('This order was handed to %1$s at %2$s. If you paid, the receipt from %1$s is the record of your payment. If you did not, you can check out your cart again as a new order.'),
                   $provider, vs_time_text($at));
}

function vs_order_handed_at_notice(array $order)
{
    vs_notice(vs_order_handed_at_text($order));
}

// The latest order of this cart that went to a provider and did not come
// back (no thanks, no payment taken out of the cart): the customer may
// have paid for it at the provider and come back to the shop another way
// (the menu of the card's page, Back, a new tab). Null when there is none.
function vs_order_outstanding()
{
    $found = null;
    $orders = vs_orders();
    foreach ($orders as $key => $order) {
        if (empty($order['handedAt']) || $order['paid'] || $order['thanked'] || $order['overtaken']) continue;
        if (vs_order_number_declined($orders, $order['number'])) continue;
        if ($found === null || $order['handedAt'] >= $found['handedAt']) $found = array_merge($order, array('key' => $key));
    }
    return $found;
}

// While the cart holds an order that went to a provider, the cart says so
// whenever it is shown.
function vs_order_outstanding_notice()
{
    $handed = vs_order_outstanding();
    if ($handed !== null) vs_order_handed_at_notice($handed);
}

// A review of a new order of a cart that went to a provider before says
// so above the order: its button is the customer's choice of a new order,
// made on the page that told them (whichever page they checked out from).
function vs_order_again_notice(DOMNode $box)
{
    $handed = vs_order_outstanding();
    if ($handed === null) return;
    list($provider, $at) = vs_order_handed_to($handed);
    $note = vs_el($box, 'p', sprintf(vs_t('Your cart was handed to %1$s at %2$s. If you paid, the receipt from %1$s is the record of your payment. This is a new order: continue only if you did not pay.'),
                                     $provider, vs_time_text($at)),
                  array('class' => 'notice', 'role' => 'alert'));
    if ($box->firstChild !== $note) $box->insertBefore($note, $box->firstChild);
}

// A checkout of a cart that a payment emptied (a page left open in another
// tab from before it): the latest order that came back paid and took
// every line with it, and what became of it.
function vs_order_emptied_notice()
{
    $found = null;
    foreach (vs_orders() as $order) {
        if (!$order['paid'] || !$order['thanked'] || $order['kept'] || empty($order['handedAt'])) continue;
        if ($found === null || $order['handedAt'] >= $found['handedAt']) $found = $order;
    }
    if ($found === null) return;
    vs_notice(sprintf(vs_t('Your order was handed to %1$s at %2$s and you came back from paying: the shop thanked you for it and emptied your cart. There is nothing left to check out.'),
                      $found['provider'], vs_time_text($found['handedAt'])));
}

function vs_order_never_handed_notice(array $order)
{
    vs_notice(sprintf(vs_t('This order was never handed to %s: nothing was paid for it. Your cart is as it was.'),
                      $order['provider']));
}

// The order's totals, from its lines and the shop's data.
function vs_order_totals(array $order)
{
    return vs_cart_totals(array_values($order['lines']), vs_catalogue(), vs_shop(), $order['location'], $order['shipping']);
}

// Whether the cart still is the order that was reviewed: the same lines in
// the same quantities, the same choices and the same total.
function vs_order_is_cart(array $order)
{
    $cart = $_SESSION['cart'];
    if (count($cart) !== count($order['lines'])) return false;
    foreach ($order['lines'] as $key => $line) {
        if (!isset($cart[$key]) || (int)$cart[$key]['qty'] !== (int)$line['qty']) return false;
    }
    $totals = vs_current_totals();
    return $totals['total'] === $order['total'] && $totals['location'] === $order['location']
        && $totals['shippingChoice'] === $order['shipping'];
}

// What the shop says of a review's form that is not as the shop made it.
function vs_form_changed_notice()
{
    vs_notice(vs_t('This order could not be handed over as it was sent: its form was changed. Please check out again.'));
}

// A review never handed over whose cart was handed over from another page
// (another tab, another review) and came back paid: this review's order is
// not what went, so it is not named as if it had.
function vs_order_overtaken_notice(array $order)
{
    vs_notice(sprintf(vs_t('Your cart was handed to %1$s at %2$s from another page, and you came back from paying. This page\'s order was not handed over: your cart shows what it holds now.'),
                      $order['overtaken']['provider'], vs_time_text($order['overtaken']['at'])));
}

function vs_order_handed_notice(array $order)
{
    vs_notice(sprintf(vs_t('This order was handed to %s already. Your cart shows what it holds now.'), $order['provider']));
}

// The order a page wants to hand over (or to show for review), or back to
// the cart with why not: a page left open from before a payment, or a
// cart that changed since the review (in another tab, or by a
// publication of the shop), hands over nothing. sent: the key came in a
// review's form, which the shop made with a key of this session; a key
// it does not know was changed on the form's way, as an amount can be.
function vs_order_to_hand_over($key, $sent = false)
{
    vs_cart_reconcile();
    $orders = vs_orders();
    if ($key === '' || !isset($orders[$key])) {
        if ($sent) vs_form_changed_notice();
        else vs_notice(vs_t('Your cart changed. Please check out again.'));
        vs_redirect('cart.php');
    }
    $order = $orders[$key];
    if ($order['overtaken'] && empty($order['handedAt']) && is_array($order['overtaken'])) {
        vs_order_overtaken_notice($order);
        vs_redirect('cart.php');
    }
    if ($order['paid'] || $order['overtaken']) {
        vs_order_handed_notice($order);
        vs_redirect('cart.php');
    }
    if (!empty($order['declined'])) {
        vs_order_declined_notice($order);
        vs_redirect('cart.php');
    }
    if (vs_order_was_handed($order)) {
        vs_order_handed_at_notice($order);
        vs_redirect('cart.php');
    }
    if (!vs_order_is_cart($order)) {
        vs_notice(vs_t('Your cart changed. Please check out again.'));
        vs_redirect('cart.php');
    }
    return $order;
}

// The buyer back paid: the order is the provider's now, so its lines leave
// the cart (a buyer who came back to them might pay twice); what was added
// since stays. Every other order reviewed before is of a cart that is no
// longer there: its page hands over nothing any more.
function vs_order_paid($key)
{
    $orders = vs_orders();
    if ($orders[$key]['paid']) return;
    foreach ($orders[$key]['lines'] as $line => $handed) {
        if (!isset($_SESSION['cart'][$line])) continue;
        $left = $_SESSION['cart'][$line]['qty'] - $handed['qty'];
        if ($left > 0) $_SESSION['cart'][$line]['qty'] = $left;
        else unset($_SESSION['cart'][$line]);
    }
    $orders[$key]['paid'] = true;
    $orders[$key]['kept'] = !empty($_SESSION['cart']);
    $orders[$key]['lines'] = array();
    $orders[$key]['fields'] = array();
    // Which order went and when, for the pages of the others.
    foreach ($orders as $other => $order) {
        if ($other !== $key && !$order['paid'] && !$order['overtaken']) {
            $orders[$other]['overtaken'] = array('provider' => $orders[$key]['provider'], 'at' => $orders[$key]['handedAt']);
        }
    }
    $_SESSION['orders'] = $orders;
}

// The provider's return address: the thanks, once, for an order of this
// cart that the shop handed over. A reload (or the address again) says the
// order was handed over already; the address of an order never handed
// over (a review's own key, a second tab's review) and a key this browser
// does not know claim nothing and empty nothing. With thank false (the
// card's way back from the provider's site, which thanked already) the
// customer lands in the shop: on the cart when it still holds what was
// added after the hand-over, else on the home page.
function vs_order_return($key, $provider, $thank = true)
{
    $orders = vs_orders();
    if ($key === '' || !isset($orders[$key])) {
        vs_notice(sprintf(vs_t('This order is not in this cart. If you paid for it, the receipt from %s is your record of the payment.'),
                          $provider));
        vs_redirect('cart.php');
    }
    if ($orders[$key]['thanked']) {
        vs_order_handed_notice($orders[$key]);
        vs_redirect('cart.php');
    }
    if (empty($orders[$key]['handedAt'])) {
        vs_order_never_handed_notice($orders[$key]);
        vs_redirect('cart.php');
    }
    vs_order_paid($key);
    $orders = vs_orders();
    $orders[$key]['thanked'] = true;
    $_SESSION['orders'] = $orders;
    if ($thank) vs_thanks_page($orders[$key]['provider'], $orders[$key]['kept']);
    if (!$orders[$key]['kept']) vs_redirect('index.php');
    vs_notice(sprintf(vs_t('Your cart still holds what you added after you went to %s: it was not part of this payment.'),
                      $orders[$key]['provider']));
    vs_redirect('cart.php');
}

// The way back from the card's relay page after the provider refused the
// payment of an order handed over: nothing was paid, so the cart no longer
// speaks of the order as one that may have been paid, and a new checkout
// gets a number of its own (the provider takes a payment asked for again
// under the same number for a duplicate and refuses it).
function vs_order_declined($key)
{
    $orders = vs_orders();
    if ($key !== '' && isset($orders[$key]) && !empty($orders[$key]['handedAt']) && !$orders[$key]['paid']
        && !$orders[$key]['thanked'] && !$orders[$key]['overtaken']) {
        $orders[$key]['declined'] = true;
        $_SESSION['orders'] = $orders;
        vs_order_declined_notice($orders[$key]);
    }
    vs_redirect('cart.php');
}

function vs_order_declined_notice(array $order)
{
    vs_notice(sprintf(vs_t('%s took no payment for this order: your cart is as it was.'), $order['provider']));
}

// What the shop knows after a payment, and no more: the order went to the
// provider, who confirms the payment to the buyer (the shop sends no mail).
function vs_thanks_text($provider)
{
    return sprintf(vs_t('Your order was handed to %1$s. %1$s confirms the payment to you: its receipt is your record of this order.'),
                   $provider);
}

// The name/value pairs a form posted, in order, repeated names included.
function vs_posted_pairs()
{
    $pairs = array();
    $body = file_get_contents('php://input');
    if (!is_string($body) || $body === '') return $pairs;
    foreach (explode('&', $body) as $part) {
        if ($part === '') continue;
        $pair = explode('=', $part, 2);
        $pairs[] = array(urldecode($pair[0]), urldecode(isset($pair[1]) ? $pair[1] : ''));
    }
    return $pairs;
}

// Name/value pairs as sorted "name=value" texts, to compare two forms
// whatever the order of their fields.
function vs_pair_texts(array $pairs)
{
    $texts = array();
    foreach ($pairs as $pair) $texts[] = $pair[0] . '=' . $pair[1];
    sort($texts);
    return $texts;
}

// Hands the reviewed order over: the browser sends the review page's form
// on to the provider (307 keeps the method and the fields). Only the
// fields the review page was given go, unchanged: the amounts are the
// shop's. A provider whose form holds fields that the shop renews (the
// card's fingerprint) gives check: function (sent pairs, the order, its
// key) => 'same', 'changed' or 'stale' (the form is the shop's, but too
// old for the provider: the order is not handed over, nothing is
// recorded, and the customer confirms it again on the order's review,
// the address review).
function vs_order_hand_over($action, $check = null, $review = '')
{
    $key = vs_order_key($_POST, 'order');
    $order = vs_order_to_hand_over($key, true);
    $sent = array();
    foreach (vs_posted_pairs() as $pair) {
        if ($pair[0] !== 'order') $sent[] = $pair;
    }
    if (!$order['fields']) $verdict = 'changed';
    elseif ($check) $verdict = $check($sent, $order, $key);
    else $verdict = vs_pair_texts($sent) === vs_pair_texts($order['fields']) ? 'same' : 'changed';
    if ($verdict === 'stale') {
        vs_notice(vs_t('The payment form was open too long for the provider and was renewed. Please check your order and continue again.'));
        vs_redirect($review);
    }
    if ($verdict !== 'same') {
        // The cart is the order reviewed: what differs was changed in the
        // form on its way (an amount edited), and is not handed over.
        vs_form_changed_notice();
        vs_redirect('cart.php');
    }
    vs_order_record_hand_over($key);
    vs_security_headers();
    header('Location: ' . $action, true, 307);
    exit;
}

// A text cut to a provider's limit of characters, whole characters only;
// the provider's own separator (if it has one) never inside it.
function vs_provider_text($text, $limit, $separator = '')
{
    $text = trim(preg_replace('/[\x00-\x1F\x7F]+/u', ' ', (string)$text));
    if ($separator !== '') $text = str_replace($separator, ' ', $text);
    if (preg_match('/^.{0,' . (int)$limit . '}/us', $text, $m)) return $m[0];
    return substr($text, 0, $limit);
}

// What the owner needs to ship a line: the product, its reference (the
// owner's code, else the product's number), the chosen options
// ("Size: Small / Pot: Plastic"), the quantity and the unit price.
function vs_line_record(array $line)
{
    $product = vs_catalogue()[$line['id']];
    $options = array();
    foreach (array('option1', 'option2') as $option) {
        if (isset($line[$option]) && isset($product['options'][$option]['items'][$line[$option]])) {
            $options[] = array($product['options'][$option]['label'], $product['options'][$option]['items'][$line[$option]]);
        }
    }
    $chosen = array();
    foreach ($options as $o) $chosen[] = $o[0] . ': ' . $o[1];
    return array('title' => $product['title'], 'reference' => $product['reference'] !== '' ? $product['reference'] : (string)$line['id'],
                 'options' => $options, 'chosen' => implode(' / ', $chosen), 'qty' => $line['qty'], 'unit' => $line['unit']);
}

// The page that hands the order to a payment provider: the cart's second
// step ("Review": the customer looks at the order before paying, nothing is
// done yet), the lead text that introduces the order, then the order; the
// caller adds the provider's form, then the way back to the cart. Every
// provider's review is this page.
function vs_step_page($lead, array $totals, $before = null)
{
    $page = vs_render('cart_pp_1.inc.php', array('pageID' => 3));
    $box = vs_content_box($page);
    vs_clear($box);
    vs_show_notices($box);
    vs_order_again_notice($box);
    if ($before) $before($box);
    vs_el($box, 'p', $lead, array('class' => 'lead'));
    vs_cart_table($box, $totals, false);
    vs_order_choices($box, $totals);
    return array($page, $box);
}

// What the order's totals are computed for: the shipping method and the
// tax location chosen in the cart (or the shop's defaults).
function vs_order_choices(DOMNode $box, array $totals)
{
    $shop = vs_shop();
    $options = vs_shipping_options($shop);
    $said = array();
    if ($totals['shippingChoice'] !== null && isset($options[$totals['shippingChoice']])) {
        $said[] = sprintf(vs_t('Shipping method: %s'), $options[$totals['shippingChoice']]['description']);
    }
    if ($totals['location'] !== null && $shop['taxes']) $said[] = sprintf(vs_t('Tax location: %s'), $totals['location']);
    if (!$said) return;
    $p = vs_el($box, 'p', null, array('class' => 'order-choices'));
    foreach ($said as $i => $text) {
        if ($i > 0) vs_el($p, 'br');
        $p->appendChild($p->ownerDocument->createTextNode($text));
    }
}

function vs_back_to_cart(DOMNode $box)
{
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => 'cart.php', 'class' => 'button secondary'));
}

// The page after a payment: what the shop knows of it; with kept, the cart
// still holds what was not part of it (added in another tab after the
// hand-over). next: where its button leads, when not the shop's home;
// absolute: every address of the page leads to the shop wherever it is
// shown (the card's provider shows it on its own site); said: what the
// page says of the payment, when not the thanks of one handed over.
function vs_thanks_page($provider, $kept, $next = null, $absolute = false, $said = null)
{
    $page = vs_render('paymentfinal.inc.php', array());
    $box = vs_content_box($page);
    $x = new DOMXPath($page);
    if ($said === null) $said = vs_thanks_text($provider);
    $text = $x->query('.//p[not(.//a) and not(@class)]', $box)->item(0);
    $button = $x->query('.//a[contains(concat(" ", @class, " "), " button ")]', $box)->item(0);
    $buttonRow = $button ? $button->parentNode : null;
    if ($text) {
        vs_clear($text);
        $text->appendChild($page->createTextNode($said));
    } else {
        $text = $page->createElement('p');
        $text->appendChild($page->createTextNode($said));
        if ($buttonRow) $box->insertBefore($text, $buttonRow); else $box->appendChild($text);
    }
    if ($next !== null && $button) {
        $button->setAttribute('href', $next);
        vs_clear($button);
        $button->appendChild($page->createTextNode(vs_t('Back to the shop')));
    }
    if ($kept) {
        $note = $page->createElement('p');
        $note->setAttribute('class', 'notice');
        $note->setAttribute('role', 'status');
        $note->appendChild($page->createTextNode(sprintf(vs_t('Your cart still holds what you added after you went to %s: it was not part of this payment.'), $provider)));
        $link = $page->createElement('p');
        vs_el($link, 'a', vs_t('View your cart'), array('href' => 'cart.php', 'class' => 'button'));
        if ($buttonRow) {
            $box->insertBefore($note, $buttonRow);
            $box->insertBefore($link, $buttonRow);
        } else {
            $box->appendChild($note);
            $box->appendChild($link);
        }
    }
    if ($absolute) vs_absolute_addresses($page);
    vs_send($page);
}

// A page shown on another site (the card's provider shows the relay page
// on its own): every address of it (style sheet, pictures, script, menu,
// forms) made absolute to the shop, so that it looks and leads as in the
// shop. An address within the page (#content) stays.
function vs_absolute_addresses(DOMDocument $page)
{
    $base = vs_site_url('');
    $origin = preg_replace('~^([a-z]+://[^/]+).*$~s', '$1', $base);
    $absolute = function ($url) use ($base, $origin) {
        $url = trim($url);
        if ($url === '' || $url[0] === '#' || preg_match('/^[A-Za-z][A-Za-z0-9+.\-]*:/', $url) || substr($url, 0, 2) === '//') {
            return $url;
        }
        if ($url[0] === '/') return $origin . $url;
        while (substr($url, 0, 2) === './') $url = substr($url, 2);
        return $base . $url;
    };
    $x = new DOMXPath($page);
    foreach ($x->query('//@href | //@src | //@action | //@poster | //@formaction') as $attribute) {
        $attribute->value = $absolute($attribute->value);
    }
    foreach ($x->query('//@srcset') as $attribute) {
        $candidates = array();
        foreach (explode(',', $attribute->value) as $candidate) {
            $parts = preg_split('/\s+/', trim($candidate), 2);
            $candidates[] = $absolute($parts[0]) . (isset($parts[1]) ? ' ' . $parts[1] : '');
        }
        $attribute->value = implode(', ', $candidates);
    }
}

// A form that posts the order to the shop, which hands it over: its fields
// (name/value pairs, a name may repeat) are escaped by the DOM.
function vs_provider_form(DOMNode $box, $key, array $pairs, $button, $id, $action)
{
    $form = vs_el($box, 'form', null, array('method' => 'post', 'action' => $action, 'id' => $id));
    $pairs[] = array('order', $key);
    foreach (array_reverse($pairs) as $pair) vs_hidden($form, $pair[0], $pair[1]);
    vs_el($form, 'button', vs_t($button), array('type' => 'submit', 'class' => 'button'));
    return $form;
}

// name => value fields as name/value pairs.
function vs_pairs(array $fields)
{
    $pairs = array();
    foreach ($fields as $name => $value) $pairs[] = array((string)$name, (string)$value);
    return $pairs;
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
            vs_heading($page, vs_t('Google Checkout is no longer available'));
            $box = vs_content_box($page);
            vs_clear($box);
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

// The order's amounts and lines, and its number as the invoice (PayPal
// takes 127 characters; a second payment of one invoice can be refused).
function vs_paypal_amounts(array $totals, $number)
{
    $fields = array(
        'PAYMENTREQUEST_0_PAYMENTACTION' => 'Sale',
        'PAYMENTREQUEST_0_INVNUM' => vs_provider_text($number, 127),
        'PAYMENTREQUEST_0_CURRENCYCODE' => vs_shop()['currency'],
        'PAYMENTREQUEST_0_AMT' => vs_decimal($totals['total']),
        'PAYMENTREQUEST_0_ITEMAMT' => vs_decimal($totals['subtotal']),
        'PAYMENTREQUEST_0_SHIPPINGAMT' => vs_decimal($totals['shipping']),
        'PAYMENTREQUEST_0_HANDLINGAMT' => vs_decimal($totals['handling']),
        'PAYMENTREQUEST_0_TAXAMT' => vs_decimal($totals['tax']),
    );
    // Each line as PayPal keeps it for the owner: the product, its
    // reference, the chosen options, the quantity and the unit price
    // (PayPal takes 127 characters of a text).
    foreach ($totals['lines'] as $i => $line) {
        $record = vs_line_record($line);
        $fields['L_PAYMENTREQUEST_0_NAME' . $i] = vs_provider_text($record['title'], 127);
        $fields['L_PAYMENTREQUEST_0_NUMBER' . $i] = vs_provider_text($record['reference'], 127);
        if ($record['chosen'] !== '') $fields['L_PAYMENTREQUEST_0_DESC' . $i] = vs_provider_text($record['chosen'], 127);
        $fields['L_PAYMENTREQUEST_0_AMT' . $i] = vs_decimal($line['unit']);
        $fields['L_PAYMENTREQUEST_0_QTY' . $i] = $line['qty'];
    }
    return $fields;
}

function vs_paypal_failure($answer)
{
    $reason = is_array($answer) && isset($answer['L_LONGMESSAGE0']) ? $answer['L_LONGMESSAGE0'] : '';
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    vs_heading($page, vs_t('PayPal did not take the payment'));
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

// The newest order of this session that Express Checkout's token names.
function vs_express_order($token)
{
    if ($token === '') return '';
    foreach (array_reverse(vs_orders(), true) as $key => $order) {
        if ($order['kind'] === 'express' && isset($order['token']) && hash_equals((string)$order['token'], $token)) return $key;
    }
    return '';
}

function vs_express_checkout()
{
    vs_session();
    $step = vs_request_text($_POST, 'step');
    if ($_SERVER['REQUEST_METHOD'] === 'POST' && $step === '') {
        // Start: the cart's totals to PayPal, then the customer to PayPal.
        $totals = vs_checkout_totals();
        vs_new_session_id();
        $number = vs_order_number_for_cart();
        $answer = vs_paypal_call('SetExpressCheckout', array_merge(vs_paypal_amounts($totals, $number), array(
            'RETURNURL' => vs_site_url('checkoutpp.php'), 'CANCELURL' => vs_site_url('cart.php'))));
        if (!vs_paypal_ok($answer) || empty($answer['TOKEN'])) vs_paypal_failure($answer);
        vs_order_open('express', 'PayPal', $totals, array('token' => $answer['TOKEN'], 'number' => $number));
        vs_redirect(vs_paypal_login_url($answer['TOKEN']));
    }
    if ($_SERVER['REQUEST_METHOD'] === 'GET' && isset($_GET['done'])) {
        // Once: the page of a finished payment; again, what became of it.
        $key = vs_order_key($_GET, 'done');
        $orders = vs_orders();
        if ($key !== '' && isset($orders[$key]) && !$orders[$key]['paid']) {
            // Only a payment PayPal confirmed to the shop is thanked for.
            if (!empty($orders[$key]['handedAt'])) vs_order_handed_at_notice($orders[$key]);
            else vs_order_never_handed_notice($orders[$key]);
            vs_redirect('cart.php');
        }
        vs_order_return($key, 'PayPal');
    }
    if ($_SERVER['REQUEST_METHOD'] === 'GET') {
        // Back from PayPal: the order to confirm.
        $token = vs_request_text($_GET, 'token');
        $payer = vs_request_text($_GET, 'PayerID');
        $key = vs_express_order($token);
        if ($key === '' || $payer === '') {
            vs_notice(sprintf(vs_t('This order is not in this cart. If you paid for it, the receipt from %s is your record of the payment.'), 'PayPal'));
            vs_redirect('cart.php');
        }
        $order = vs_order_to_hand_over($key);
        $totals = vs_order_totals($order);
        $details = vs_paypal_call('GetExpressCheckoutDetails', array('TOKEN' => $token));
        if (!vs_paypal_ok($details)) vs_paypal_failure($details);
        $_SESSION['orders'][$key]['payer'] = $payer;
        list($page, $box) = vs_step_page(vs_t('You pay with PayPal. Your order:'), $totals,
                                         function ($box) use ($details) { vs_paypal_address($box, $details); });
        $form = vs_el($box, 'form', null, array('method' => 'post', 'action' => 'checkoutpp.php', 'id' => 'express-form'));
        vs_hidden($form, 'order', $key);
        vs_hidden($form, 'step', 'confirm');
        vs_hidden($form, 'token', vs_token());
        vs_el($form, 'button', vs_t('Pay now'), array('type' => 'submit', 'class' => 'button'));
        vs_back_to_cart($box);
        vs_send($page);
    }
    if ($step === 'confirm' && vs_token_ok()) {
        $key = vs_order_key($_POST, 'order');
        $order = vs_order_to_hand_over($key, true);
        if (empty($order['payer'])) vs_redirect('cart.php');
        $totals = vs_order_totals($order);
        // Handed over as the payment is asked for: whatever PayPal answers,
        // this order is not asked for again.
        vs_order_record_hand_over($key);
        $answer = vs_paypal_call('DoExpressCheckoutPayment', array_merge(vs_paypal_amounts($totals, $order['number']), array(
            'TOKEN' => $order['token'], 'PAYERID' => $order['payer'])));
        if (!vs_paypal_ok($answer)) vs_paypal_failure($answer);
        vs_order_paid($key);
        // The thanks come by a GET of their own: Back or a reload never
        // sends the payment's form again.
        vs_redirect('checkoutpp.php?done=' . $key);
    }
    vs_redirect('cart.php');
}
