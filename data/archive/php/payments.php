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
// shipping option; otherwise back to the cart page with a notice. A form
// with a token the session never gave (a page kept open past the end of its
// session) gets the page that says the form expired, as the cart's own
// forms do: whatever button was pressed, the customer learns why nothing
// happened.
function vs_checkout_totals($needToken = true)
{
    vs_session();
    if ($needToken && $_SERVER['REQUEST_METHOD'] !== 'POST') vs_redirect('cart.php');
    if ($needToken) vs_expired_form_refused();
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
// page hands over, 'paid' => the provider said so (the card's relay,
// Express Checkout's answer) or, from PayPal Website Payments Standard,
// which never says, the buyer came back (the order's lines left the
// cart), 'thanked' => the thanks were shown (by the shop, or by the card's
// relay page), 'kept' => the cart then held more, 'overtaken' => another
// order was paid after this one was reviewed (that order's provider and
// when it went), 'number' => the order's number
// in the provider's invoice field, 'handedAt' => when the shop handed this
// order to the provider (0: never), 'replaced' => another order of the
// cart was handed over instead (its provider and time), 'declined' => the
// provider refused its payment (nothing taken: the order is closed),
// 'duplicate' => the provider refused its payment as a second one of its
// invoice number (an earlier payment of that number may have been made),
// 'reason' => why, as the provider said it, 'relayed' => 'paid' or 'held':
// the card's relay told the shop of the payment, 'payments' => the word
// ('paid', 'held') of every payment the relay told of (more than one: the
// customer paid the order again), 'twice' => another order paid for the
// same cart before this one (its provider, when it went, whether the shop
// knows it was paid), 'landed' => the relay page's way back was taken,
// 'token' and 'payer' => Express Checkout's).
// The key is the order's secret: it names the review page, goes along with
// the hand-over and comes back in the provider's return address and relay.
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
    // What the card's relay told the server of an order becomes the order's
    // state however the customer left the provider's page. (Settling an
    // order reads the orders again: the relay's records are taken once.)
    static $taking = false;
    if (!$taking) {
        $taking = true;
        vs_relay_take_over();
        $taking = false;
    }
    return $_SESSION['orders'];
}

// ---- The card's relay, as it tells the server ---------------------------------------
// Authorize.Net posts the result of a card payment (paid, held for
// review, refused and why) to the relay page without the customer's
// session. The relay leaves a record of it in a folder of the server's
// session folder, named after a hash of the order's key and holding the
// invoice number; the customer's session takes it over on its next page
// and removes it. Only an order the shop made leaves a record: its key
// carries when it was made and a signature of the site's secret, so that a
// post with a key of its own making writes nothing. A record lives as long
// as its order is less than a day old (a session older is long gone); the
// records are kept in a folder for each hour the orders were made in, and
// an index says how many each holds, so that a post reads the index and
// never the records themselves, and takes away at most a few of those that
// expired or, with very many kept at once, of the oldest hour's.
const VS_RELAY_KEPT = 86400;
const VS_RELAY_MOST = 2000;
const VS_RELAY_PRUNE = 8;
// The payments of one order a record counts at most.
const VS_RELAY_PAYMENTS = 20;

// The secret that makes an order's key the shop's own: made from the card
// provider's transaction key, which never leaves the server. Null without
// one: no relay can speak of an order then.
function vs_order_key_secret()
{
    $authorize = vs_shop()['authorize'];
    if ($authorize['key'] === '') return null;
    return hash('sha256', "vostrell order key\0" . $authorize['login'] . "\0" . $authorize['key'], true);
}

function vs_order_key_signature($body, $secret)
{
    return substr(hash_hmac('sha256', 'order:' . $body, $secret), 0, 16);
}

// A new order's key, 48 hexadecimal digits: when it was made (8), 96
// random bits (24), and the signature of both (16).
function vs_order_new_key()
{
    $body = sprintf('%08x', time()) . bin2hex(random_bytes(12));
    $secret = vs_order_key_secret();
    return $body . ($secret !== null ? vs_order_key_signature($body, $secret) : bin2hex(random_bytes(8)));
}

// When the order of a key was made, if the shop made the key (its
// signature compared in constant time); null for any other key.
function vs_order_key_made($key, $secret)
{
    if ($secret === null || !is_string($key) || !preg_match('/^[0-9a-f]{48}\z/', $key)) return null;
    if (!hash_equals(vs_order_key_signature(substr($key, 0, 32), $secret), substr($key, 32))) return null;
    return hexdec(substr($key, 0, 8));
}

// The relay's records of this site: the folder, the clock and the limits.
function vs_relay_store()
{
    $base = (string)session_save_path();
    if (strpos($base, ';') !== false) $base = substr($base, strrpos($base, ';') + 1);
    if ($base === '' || !is_dir($base) || !is_writable($base)) $base = sys_get_temp_dir();
    return array('folder' => rtrim($base, '/\\') . '/vostrell-relay-' . substr(hash('sha256', VOSTRELL_ROOT), 0, 16),
                 'now' => time(), 'kept' => VS_RELAY_KEPT, 'most' => VS_RELAY_MOST, 'prune' => VS_RELAY_PRUNE);
}

// What a relay says of an order, weakest first: a later word never takes
// back a stronger one (a payment taken stays taken whatever is posted for
// the order after it; a refused one may be paid on a second try).
function vs_relay_rank($result)
{
    $ranks = array('declined' => 1, 'duplicate' => 2, 'held' => 3, 'paid' => 4);
    return is_string($result) && isset($ranks[$result]) ? $ranks[$result] : 0;
}

function vs_relay_file(array $store, $key, $made)
{
    return $store['folder'] . '/' . intdiv($made, 3600) . '/' . hash('sha256', 'relay:' . $key);
}

// A file's content written beside it and renamed into place.
function vs_relay_write($file, $content)
{
    $temporary = $file . '.new-' . bin2hex(random_bytes(4));
    if (@file_put_contents($temporary, $content) !== strlen($content) || !@rename($temporary, $file)) {
        @unlink($temporary);
        return false;
    }
    return true;
}

function vs_relay_read($file)
{
    $text = @file_get_contents($file);
    $record = is_string($text) ? json_decode($text, true) : null;
    return is_array($record) && isset($record['result'], $record['number']) ? $record : null;
}

// The hours that hold records, oldest first (hour => how many), as the
// folder's index says. Without an index (a post stopped while writing it)
// the folders are counted once.
function vs_relay_hours($folder)
{
    $text = @file_get_contents($folder . '/index');
    $hours = is_string($text) ? json_decode($text, true) : null;
    if (!is_array($hours)) {
        $hours = array();
        foreach (scandir($folder) ?: array() as $name) {
            if (!ctype_digit($name) || !is_dir($folder . '/' . $name)) continue;
            $hours[$name] = count(preg_grep('/^[0-9a-f]{64}\z/', scandir($folder . '/' . $name) ?: array()));
        }
    }
    $clean = array();
    foreach ($hours as $hour => $count) {
        if (ctype_digit((string)$hour) && is_int($count)) $clean[(int)$hour] = max(0, $count);
    }
    ksort($clean);
    return $clean;
}

function vs_relay_index($folder, array $hours)
{
    $texts = array();
    foreach ($hours as $hour => $count) $texts[(string)$hour] = $count;
    vs_relay_write($folder . '/index', json_encode((object)$texts));
}

// Takes up to most records out of an hour's folder; the folder goes with
// its last record. How many went.
function vs_relay_prune($folder, $hour, array &$hours, $most)
{
    $dir = $folder . '/' . $hour;
    $gone = 0;
    $handle = @opendir($dir);
    if ($handle) {
        while ($gone < $most && ($name = readdir($handle)) !== false) {
            if ($name === '.' || $name === '..') continue;
            // (A file left half-written by a post that stopped is no record.)
            if (@unlink($dir . '/' . $name) && preg_match('/^[0-9a-f]{64}\z/', $name)) $gone++;
        }
        closedir($handle);
    }
    if (@rmdir($dir) || !is_dir($dir)) unset($hours[$hour]);
    else $hours[$hour] = max(0, $hours[$hour] - $gone);
    return $gone;
}

// Runs work with the store's folder locked; false when it cannot be.
function vs_relay_locked(array $store, callable $work)
{
    $folder = $store['folder'];
    if (!is_dir($folder) && !@mkdir($folder, 0700, true) && !is_dir($folder)) return false;
    $lock = @fopen($folder . '/lock', 'c');
    if (!$lock) return false;
    if (!flock($lock, LOCK_EX)) {
        fclose($lock);
        return false;
    }
    try {
        return $work($folder);
    } finally {
        flock($lock, LOCK_UN);
        fclose($lock);
    }
}

// The payments a record tells of, one word ('paid' or 'held') each with
// what tells it from the others (see vs_relay_put): array(word, id).
function vs_relay_payments(array $record)
{
    $payments = array();
    if (isset($record['payments']) && is_array($record['payments'])) {
        foreach ($record['payments'] as $payment) {
            if (is_array($payment) && count($payment) === 2 && vs_relay_rank($payment[0]) >= vs_relay_rank('held')
                && is_string($payment[1])) {
                $payments[] = array($payment[0], $payment[1]);
            }
        }
    } elseif (vs_relay_rank($record['result']) >= vs_relay_rank('held')) {
        // (A record written before payments were counted tells of one.)
        $payments[] = array($record['result'], $record['result']);
    }
    return $payments;
}

// The words of the payments a record tells of, in the order they came.
function vs_relay_payment_words(array $record)
{
    return array_map(function ($payment) { return $payment[0]; }, vs_relay_payments($record));
}

// The relay's word on the order of a key made at made (null: not the
// shop's key): record array('result' => 'paid' | 'held' | 'declined' |
// 'duplicate', 'number' => the invoice number, 'reason' => why, 'payment'
// => what tells this payment from another of the order: the same post sent
// again is the same payment). True when the record is kept.
// The relay is posted once for each submission of the provider's form by
// the customer, never for the end of a review: a payment taken or held
// after another one of the order (Back to the provider's form, another
// card) is a second payment, and the record counts it.
function vs_relay_put(array $store, $key, $made, array $record)
{
    if ($made === null || $store['now'] - $made > $store['kept'] || $made > $store['now'] + 3600) return false;
    if (vs_relay_rank($record['result']) === 0) return false;
    return vs_relay_locked($store, function ($folder) use ($store, $key, $made, $record) {
        $hours = vs_relay_hours($folder);
        $file = vs_relay_file($store, $key, $made);
        $earlier = vs_relay_read($file);
        $payment = vs_relay_rank($record['result']) >= vs_relay_rank('held')
            ? array($record['result'], isset($record['payment']) && is_string($record['payment']) && $record['payment'] !== ''
                                       ? $record['payment'] : $record['result'])
            : null;
        $payments = $payment !== null ? array($payment) : array();
        if ($earlier !== null && vs_relay_rank($earlier['result']) >= vs_relay_rank('held') && $payment !== null
            && hash_equals((string)$earlier['number'], (string)$record['number'])) {
            // Another payment of an order paid or held already: counted
            // with the earlier ones, and the customer's session told again.
            // The same post again (a reload) is the payment counted.
            $payments = vs_relay_payments($earlier);
            foreach ($payments as $known) {
                if ($known[1] === $payment[1]) return true;
            }
            if (count($payments) >= VS_RELAY_PAYMENTS) return true;
            $payments[] = $payment;
            if (vs_relay_rank($earlier['result']) > vs_relay_rank($record['result'])) $record['result'] = $earlier['result'];
            if (!isset($record['reason']) || (string)$record['reason'] === '') $record['reason'] = $earlier['reason'];
        } elseif ($earlier !== null && vs_relay_rank($earlier['result']) >= vs_relay_rank($record['result'])) {
            return true;
        }
        $budget = $store['prune'];
        // The records of orders made more than a day ago, a few at a time.
        foreach ($hours as $hour => $count) {
            if ($budget <= 0 || ($hour + 1) * 3600 > $store['now'] - $store['kept']) break;
            $budget -= vs_relay_prune($folder, $hour, $hours, $budget);
        }
        // Very many records at once: the oldest orders' go first.
        if ($earlier === null) {
            for ($tries = max(1, $budget); $tries > 0 && $hours && array_sum($hours) >= $store['most']; $tries--) {
                reset($hours);
                vs_relay_prune($folder, key($hours), $hours, 1);
            }
        }
        $hour = intdiv($made, 3600);
        $dir = $folder . '/' . $hour;
        if (!is_dir($dir) && !@mkdir($dir, 0700) && !is_dir($dir)) return false;
        $record = array('result' => $record['result'], 'number' => (string)$record['number'],
                        'reason' => isset($record['reason']) ? (string)$record['reason'] : '', 'at' => $store['now'],
                        'payments' => $payments);
        $written = vs_relay_write($file, json_encode($record));
        if ($written && $earlier === null) $hours[$hour] = (isset($hours[$hour]) ? $hours[$hour] : 0) + 1;
        ksort($hours);
        vs_relay_index($folder, $hours);
        return $written;
    });
}

// The relay's record of the order of a key made at made, taken out of the
// store (null when there is none, it was taken, or its order is more than a
// day old). With keep, a payment taken or held stays behind marked as
// taken until it expires: a later refusal posted for the order (another
// card tried after Back) is told that the order was paid, and a later
// payment is counted with it and taken once more.
function vs_relay_take(array $store, $key, $made, $keep = false)
{
    if ($made === null) return null;
    $file = vs_relay_file($store, $key, $made);
    if (!is_file($file)) return null;
    // (A record taken already is left unlocked: a session looks at its
    // paid orders' records on every page.)
    $seen = vs_relay_read($file);
    if ($seen !== null && !empty($seen['taken'])) return null;
    $record = vs_relay_locked($store, function ($folder) use ($file, $made, $keep) {
        $record = vs_relay_read($file);
        if (is_array($record) && !empty($record['taken'])) return null;
        if ($keep && is_array($record) && vs_relay_rank($record['result']) >= vs_relay_rank('held')) {
            return vs_relay_write($file, json_encode(array_merge($record, array('taken' => true)))) ? $record : null;
        }
        if (!@unlink($file)) return null;
        $hour = intdiv($made, 3600);
        $hours = vs_relay_hours($folder);
        // An hour's last record taken: the hour goes with it.
        if (@rmdir($folder . '/' . $hour)) unset($hours[$hour]);
        elseif (isset($hours[$hour])) $hours[$hour] = max(0, $hours[$hour] - 1);
        vs_relay_index($folder, $hours);
        return $record;
    });
    if (!is_array($record) || $store['now'] - $made > $store['kept']) return null;
    return $record;
}

// What the relay said of the card payment of an order, for the server to
// keep (only of an order the shop made, under a number it gives); payment:
// what tells this payment from another one of the order.
function vs_relay_record($key, $number, $result, $reason, $payment = '')
{
    if ($key === '' || !preg_match('/^[0-9A-Z]{1,20}\z/', $number)) return false;
    return vs_relay_put(vs_relay_store(), $key, vs_order_key_made($key, vs_order_key_secret()),
                       array('result' => $result, 'number' => $number, 'reason' => $reason, 'payment' => $payment));
}

// What the relay kept of the card payment of an order under its number,
// taken by the customer's session or not (the record: its strongest word
// in 'result', its payments), or null.
function vs_relay_known($key, $number)
{
    $made = vs_order_key_made($key, vs_order_key_secret());
    if ($key === '' || $made === null) return null;
    $store = vs_relay_store();
    if ($store['now'] - $made > $store['kept']) return null;
    $record = vs_relay_read(vs_relay_file($store, $key, $made));
    return $record !== null && hash_equals((string)$record['number'], (string)$number) ? $record : null;
}

// The order whose relay page's way back is being taken: its relay page
// said what happened already, so the cart need not say it again.
function vs_relay_landing($key = null)
{
    static $landing = '';
    if ($key !== null) $landing = $key;
    return $landing;
}

// The records the relay left of this session's card orders become their
// states: an order paid or held leaves the cart, a refused one is closed.
// An order the relay ended still takes its word of another payment (the
// customer went Back to the provider's form and paid again).
function vs_relay_take_over()
{
    $secret = null;
    $store = null;
    foreach ($_SESSION['orders'] as $key => $order) {
        if ($order['kind'] !== 'card' || empty($order['handedAt'])) continue;
        if (($order['paid'] || $order['thanked']) && vs_order_relayed($order) === '') continue;
        if ($store === null) {
            $store = vs_relay_store();
            $secret = vs_order_key_secret();
        }
        $record = vs_relay_take($store, $key, vs_order_key_made($key, $secret), true);
        if ($record === null || !hash_equals((string)$order['number'], (string)$record['number'])) continue;
        vs_order_settle($key, $record['result'], $record['reason'], vs_relay_landing() !== $key,
                        vs_relay_payment_words($record));
    }
}

// An order's fate as its provider told it: 'paid' or 'held' (the payment
// was taken, or received and held for review: the order's lines leave the
// cart, thanked already by the provider's page), 'declined' (nothing was
// taken: the order is closed, and its provider gives a new number), or
// 'duplicate' (refused as a second payment of its invoice number: an
// earlier order under it may have been paid, and its number is kept).
// payments: the words of each payment the relay told of ('paid', 'held'),
// more than one when the customer paid the order again. A weaker word than
// the order's state changes nothing. say: the cart says what happened.
function vs_order_settle($key, $result, $reason, $say = true, array $payments = array())
{
    $orders = vs_orders();
    if (!isset($orders[$key])) return;
    if ($orders[$key]['paid']) {
        // The relay told of a payment of this order before, and now of
        // another one: the relay speaks of the customer's own submissions
        // only (never of the end of a review), so the customer paid it
        // again, and is told of every payment.
        if (vs_order_relayed($orders[$key]) === '' || count($payments) <= count(vs_order_relay_payments($orders[$key]))) return;
        $_SESSION['orders'][$key]['payments'] = array_values($payments);
        if ($say) {
            vs_notice_of($key, vs_order_taken_text($_SESSION['orders'][$key]));
            vs_order_kept_beside($_SESSION['orders'][$key]);
        }
        return;
    }
    $order = $orders[$key];
    $now = !empty($order['declined']) ? 'declined' : (!empty($order['duplicate']) ? 'duplicate' : '');
    if (vs_relay_rank($result) <= vs_relay_rank($now)) return;
    $reason = vs_reason_text($reason);
    if ($result === 'paid' || $result === 'held') {
        $overtaken = $order['overtaken'];
        if ($overtaken) {
            // Another order of the cart came back paid before: this one's
            // lines left the cart with it, and nothing more goes. One that
            // carried this order's number was of the same cart: the
            // customer paid for it twice, and is told of both payments.
            $by = is_array($overtaken) && isset($overtaken['key']) && is_string($overtaken['key'])
                && isset($orders[$overtaken['key']]) ? $orders[$overtaken['key']] : null;
            if ($by !== null && $by['paid'] && !empty($by['handedAt']) && $by['number'] === $order['number']) {
                $orders[$key]['twice'] = array('provider' => $by['provider'], 'at' => $by['handedAt'],
                                               'confirmed' => $by['kind'] !== 'pps');
            }
            $orders[$key]['paid'] = true;
            $orders[$key]['lines'] = array();
            $orders[$key]['fields'] = array();
        } else {
            $orders = vs_order_mark_paid($orders, $key);
        }
        // (Landed: the customer was told, by the cart here or by the way
        // back from the relay page, which is this request when not said;
        // returned: the customer came back from the relay page.)
        $orders[$key] = array_merge($orders[$key], array('thanked' => true, 'relayed' => $result, 'landed' => $say,
                                                         'returned' => !$say, 'declined' => false, 'duplicate' => false,
                                                         'payments' => $payments ? array_values($payments) : array($result)));
        $_SESSION['orders'] = $orders;
        if (!$say) return;
        vs_notice_of($key, vs_order_taken_text($orders[$key]));
        vs_order_kept_beside($orders[$key]);
        return;
    }
    $orders[$key]['declined'] = $result === 'declined';
    $orders[$key]['duplicate'] = $result === 'duplicate';
    $orders[$key]['reason'] = $reason;
    $_SESSION['orders'] = $orders;
    if ($say && !$order['overtaken']) vs_order_refused_notice($orders[$key]);
}

// A provider's reason as the customer reads it: at most 300 characters, cut
// between characters, and nothing that is not text.
function vs_reason_text($text)
{
    $text = trim(preg_replace('/[\x00-\x1F\x7F]+/', ' ', vs_valid_text($text)));
    return preg_match('/^.{0,300}/us', $text, $m) ? $m[0] : '';
}

// A text as valid UTF-8: a byte that is not part of a character becomes the
// replacement character.
function vs_valid_text($text)
{
    return htmlspecialchars_decode(htmlspecialchars((string)$text, ENT_NOQUOTES | ENT_SUBSTITUTE, 'UTF-8'), ENT_NOQUOTES);
}

function vs_order_key(array $source, $name)
{
    $key = vs_request_text($source, $name);
    // (A key of 32 digits is of an order opened before keys were signed.)
    return preg_match('/^(?:[0-9a-f]{32}|[0-9a-f]{48})\z/', $key) ? $key : '';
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

// Whether an order went to its provider and may have been paid there: it
// did not come back, and the provider did not say that it took nothing.
function vs_order_may_be_paid(array $order)
{
    return !empty($order['handedAt']) && !$order['paid'] && !$order['thanked'] && !$order['overtaken']
        && empty($order['declined']);
}

// What the card's relay said of an order it ended: 'paid', 'held' (for
// review), or '' (the order did not end by the relay).
function vs_order_relayed(array $order)
{
    return isset($order['relayed']) && is_string($order['relayed']) ? $order['relayed'] : '';
}

// The payments the card's relay told of for an order, a word each ('paid',
// 'held'), in the order they came: none for an order the relay did not end.
function vs_order_relay_payments(array $order)
{
    if (!isset($order['payments']) || !is_array($order['payments'])) {
        $relayed = vs_order_relayed($order);
        return $relayed !== '' ? array($relayed) : array();
    }
    return array_values(array_filter($order['payments'], function ($word) {
        return $word === 'paid' || $word === 'held';
    }));
}

// Whether the shop never hears of an order's payment: PayPal Website
// Payments Standard sends the customer back with no word the shop can
// check, whether the customer paid or not.
function vs_order_unconfirmed(array $order)
{
    return isset($order['kind']) && $order['kind'] === 'pps';
}

// The other order that paid for the same cart as an order (its provider,
// when it went, whether the shop knows it was paid), or null.
function vs_order_twice(array $order)
{
    return isset($order['twice']) && is_array($order['twice']) ? $order['twice'] : null;
}

// Whether the cart of an order was paid more than once: the relay told of
// more than one payment of it, or another order was paid for the cart too.
function vs_order_paid_more_than_once(array $order)
{
    return count(vs_order_relay_payments($order)) > 1 || vs_order_twice($order) !== null;
}

// Whether a paid order is spoken of at every showing of the cart: a
// payment of it is held for review, or the cart was paid more than once.
// The customer must not pay it again, or should ask for a payment back.
function vs_order_lasting(array $order)
{
    return $order['paid'] && (in_array('held', vs_order_relay_payments($order), true) || vs_order_paid_more_than_once($order));
}

// What the shop says of an order that left the cart paid (taken, held for
// review by the relay's word, or, for a provider that never tells, handed
// over and come back from); of an order the customer paid again, and of
// one whose cart another order was paid for before (under the same
// number: the same cart), every payment.
function vs_order_taken_text(array $order)
{
    $provider = $order['provider'];
    $at = vs_time_text($order['handedAt']);
    $words = vs_order_relay_payments($order);
    $own = max(1, count($words));
    $held = count(array_keys($words, 'held', true));
    $twice = vs_order_twice($order);
    if ($own > 1 && $twice !== null) {
        if (isset($twice['confirmed']) && !$twice['confirmed']) {
            return sprintf(vs_t('%1$s received %3$d payments for your order handed over at %2$s, and the same cart was handed to %4$s at %5$s as another order: this cart was paid more than once. Please ask the shop to pay back all but one of the payments.'),
                           $provider, $at, $own, $twice['provider'], vs_time_text($twice['at']));
        }
        return sprintf(vs_t('%1$s received %3$d payments for your order handed over at %2$s, and %4$s took a payment for the same cart handed over at %5$s: this cart was paid %6$d times. Please ask the shop to pay back all but one of the payments.'),
                       $provider, $at, $own, $twice['provider'], vs_time_text($twice['at']), $own + 1);
    }
    if ($own > 2) {
        return sprintf(vs_t('%1$s received %3$d payments for your order handed over at %2$s: this cart was paid %3$d times. Please ask the shop to pay back all but one of them.'),
                       $provider, $at, $own);
    }
    if ($own === 2) {
        if ($held === 0) $text = vs_t('%1$s took two payments for your order handed over at %2$s: this cart was paid twice. Please ask the shop to pay one of them back.');
        elseif ($held === 1) $text = vs_t('%1$s took a payment for your order handed over at %2$s and holds another one for review: this cart was paid twice. Please ask the shop to pay one of them back.');
        else $text = vs_t('%1$s received two payments for your order handed over at %2$s and holds both for review: this cart was paid twice. Please ask the shop to pay one of them back.');
        return sprintf($text, $provider, $at);
    }
    if ($twice !== null) {
        if (isset($twice['confirmed']) && !$twice['confirmed']) {
            // The other order went to a provider that never tells the shop
            // of a payment: whether it was paid, only the customer knows.
            $text = $held
                ? vs_t('%1$s received the payment for your order handed over at %2$s and holds it for review; the same cart was also handed to %3$s at %4$s, and you came back from there: if you paid there too, this cart was paid twice. Please ask the shop to pay one of them back.')
                : vs_t('%1$s took the payment for your order handed over at %2$s; the same cart was also handed to %3$s at %4$s, and you came back from there: if you paid there too, this cart was paid twice. Please ask the shop to pay one of them back.');
        } else {
            $text = $held
                ? vs_t('%1$s received the payment for your order handed over at %2$s and holds it for review, and %3$s took a payment for the same cart handed over at %4$s: this cart was paid twice. Please ask the shop to pay one of them back.')
                : vs_t('%1$s took the payment for your order handed over at %2$s, and %3$s took a payment for the same cart handed over at %4$s: this cart was paid twice. Please ask the shop to pay one of them back.');
        }
        return sprintf($text, $provider, $at, $twice['provider'], vs_time_text($twice['at']));
    }
    if ($held) {
        $text = vs_t('%1$s received the payment for your order handed over at %2$s and holds it for review: the order has left your cart. Please do not pay it again.');
    } elseif (vs_order_unconfirmed($order)) {
        $text = vs_t('Your order was handed to %1$s at %2$s and you came back from %1$s: the order has left your cart. If you paid, the receipt from %1$s is the record of your payment.');
    } else {
        $text = vs_t('%1$s took the payment for your order handed over at %2$s: the order has left your cart.');
    }
    return sprintf($text, $provider, $at);
}

// What the shop says of a cart a payment took away when the customer did
// not come back from paying: the relay told the shop (the customer left the
// provider's page another way). Held for review, or paid more than once,
// it says so whenever it speaks of the order; null for an order the
// customer came back from.
function vs_order_relayed_text(array $order)
{
    if (vs_order_lasting($order)) return vs_order_taken_text($order);
    if (vs_order_relayed($order) === 'paid' && empty($order['returned'])) {
        return sprintf(vs_t('Your order was paid from another page: it was handed to %1$s at %2$s, and the shop emptied your cart after the payment.'),
                       $order['provider'], vs_time_text($order['handedAt']));
    }
    return null;
}

// The order to speak of as one that may have been paid: the latest one
// handed over that did not come back (with cart, only one of the cart as it
// stands). An order refused as a duplicate speaks of an earlier one under
// its number: the earlier order is spoken of while there is one.
function vs_order_outstanding($cart = false)
{
    $found = null;
    foreach (vs_orders() as $key => $order) {
        if (!vs_order_may_be_paid($order) || ($cart && !vs_order_is_cart($order))) continue;
        $better = $found === null || (!empty($found['duplicate']) && empty($order['duplicate']))
            || (empty($found['duplicate']) === empty($order['duplicate']) && $order['handedAt'] >= $found['handedAt']);
        if ($better) $found = array_merge($order, array('key' => $key));
    }
    return $found;
}

// The invoice number of a new order of the cart as it stands, to hand to
// provider. While an order of this session that went to a provider with
// these very lines, quantities, choices and total may have been paid, the
// customer may have paid it there and come back another way (the
// provider's Back, a bookmark, a tab left open): a new checkout of the same
// cart carries that order's number, so that a provider set to refuse a
// second payment of one invoice refuses it, whichever provider is chosen
// now. Only a provider that refused a payment under that number (nothing
// taken) gets a number of its own: it would refuse the number again. A cart
// that differs is another order, with a number of its own.
function vs_order_number_for_cart($provider)
{
    $found = vs_order_outstanding(true);
    if ($found === null) return vs_order_number();
    foreach (vs_orders() as $order) {
        if (!empty($order['declined']) && $order['provider'] === $provider && $order['number'] === $found['number']) {
            return vs_order_number();
        }
    }
    return $found['number'];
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
    $key = vs_order_new_key();
    $orders[$key] = array_merge(array('kind' => $kind, 'provider' => $provider, 'lines' => $_SESSION['cart'],
                                      'location' => $totals['location'], 'shipping' => $totals['shippingChoice'],
                                      'total' => $totals['total'], 'fields' => array(), 'paid' => false,
                                      'thanked' => false, 'kept' => false, 'overtaken' => false,
                                      'number' => vs_order_number_for_cart($provider), 'handedAt' => 0, 'replaced' => null),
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
        $orders[$other]['replaced'] = array('provider' => $orders[$key]['provider'], 'at' => $now, 'key' => $key);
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

// What the shop says of an order that went to a provider, or of a review
// whose cart went from another page (another tab, another review) in its
// place: that page's order went, this one never did.
function vs_order_handed_at_text(array $order)
{
    list($provider, $at) = vs_order_handed_to($order);
    $text = !empty($order['handedAt'])
        ? vs_t('This order was handed to %1$s at %2$s. If you paid, the receipt from %1$s is the record of your payment. If you did not, you can check out your cart again as a new order.')
        : vs_t('Your cart was handed to %1$s at %2$s from another page, so this page\'s order was not handed over. If you paid, the receipt from %1$s is the record of your payment. If you did not, you can check out your cart again as a new order.');
    return sprintf($text, $provider, vs_time_text($at));
}

// (Said of the order that went, when its key is known: the cart does not
// speak of it again beside.)
function vs_order_handed_at_notice(array $order)
{
    $went = !empty($order['handedAt']) ? (isset($order['key']) ? $order['key'] : null)
                                       : (isset($order['replaced']['key']) ? $order['replaced']['key'] : null);
    if (is_string($went)) vs_notice_of($went, vs_order_handed_at_text($order));
    else vs_notice(vs_order_handed_at_text($order));
}

// While the cart holds an order that went to a provider, the cart says so
// whenever it is shown.
function vs_order_outstanding_notice()
{
    $handed = vs_order_outstanding();
    if ($handed !== null && !vs_notice_spoke_of($handed['key'])) vs_order_handed_at_notice($handed);
}

// A review of a new order of a cart that went to a provider before says
// so above the order: its button is the customer's choice of a new order,
// made on the page that told them (whichever page they checked out from).
function vs_order_again_notice(DOMNode $box)
{
    $handed = vs_order_outstanding();
    if ($handed === null) return;
    list($provider, $at) = vs_order_handed_to($handed);
    $note = vs_text_with_times(vs_el($box, 'p', null, array('class' => 'notice', 'role' => 'alert')),
                               sprintf(vs_t('Your cart was handed to %1$s at %2$s. If you paid, the receipt from %1$s is the record of your payment. This is a new order: continue only if you did not pay.'),
                                       $provider, vs_time_text($at)));
    if ($box->firstChild !== $note) $box->insertBefore($note, $box->firstChild);
}

// The latest order that came back paid and took every line of the cart
// with it (null when there is none).
function vs_order_emptied()
{
    $found = null;
    foreach (vs_orders() as $key => $order) {
        if (!$order['paid'] || !$order['thanked'] || $order['kept'] || empty($order['handedAt'])) continue;
        if ($found === null || $order['handedAt'] >= $found['handedAt']) $found = array_merge($order, array('key' => $key));
    }
    return $found;
}

// A checkout of a cart that a payment emptied (a page left open in another
// tab from before it): what became of the cart.
function vs_order_emptied_notice()
{
    $found = vs_order_emptied();
    if ($found === null) return;
    $relayed = vs_order_relayed_text($found);
    if ($relayed !== null) {
        vs_notice_of($found['key'], $relayed);
        return;
    }
    $text = vs_order_unconfirmed($found)
        ? vs_t('Your order was handed to %1$s at %2$s and you came back from %1$s: the shop emptied your cart, and there is nothing left to check out. If you paid, the receipt from %1$s is the record of your payment.')
        : vs_t('Your order was handed to %1$s at %2$s and you came back from paying: the shop thanked you for it and emptied your cart. There is nothing left to check out.');
    vs_notice(sprintf($text, $found['provider'], vs_time_text($found['handedAt'])));
}

// The cart shown empty while a payment emptied it and nothing was put into
// it since: it says why it is empty, unless the page says what happened
// already. A payment this session came back from (the provider's return,
// the relay page's way back) was seen to its end: it was taken (or, with a
// provider that never tells, handed over). Only one the relay told of
// while the customer was elsewhere (a tab, the provider's page left open
// or closed) was paid from another page.
function vs_order_paid_elsewhere_notice()
{
    if (!empty($_SESSION['notices']) || empty($_SESSION['emptiedBy'])) return;
    $orders = vs_orders();
    $key = $_SESSION['emptiedBy'];
    if (!is_string($key) || !isset($orders[$key]) || !$orders[$key]['paid'] || $orders[$key]['kept']) return;
    $relayed = vs_order_relayed_text($orders[$key]);
    vs_notice_of($key, $relayed !== null ? $relayed : vs_order_taken_text($orders[$key]));
}

// A payment held for review, and a cart paid more than once, are spoken
// of whenever the cart is shown, whatever else the cart holds or says: the
// customer must not pay it again, or should ask for a payment back. (An
// order spoken of already by a notice not yet shown is not said twice.)
function vs_order_held_notices()
{
    foreach (vs_orders() as $key => $order) {
        if (!vs_order_lasting($order) || vs_notice_spoke_of($key)) continue;
        vs_notice_of($key, vs_order_taken_text($order));
    }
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
// not what went, so it is not named as if it had. The order that went is
// named as it ended: held for review, or paid by the relay while the
// customer stayed on the provider's page (never back from paying).
function vs_order_overtaken_notice(array $order)
{
    $by = $order['overtaken'];
    $orders = vs_orders();
    $other = isset($by['key']) && is_string($by['key']) && isset($orders[$by['key']]) ? $orders[$by['key']] : null;
    $relayed = $other !== null ? vs_order_relayed($other) : '';
    // (Said in the place of what the relay's word said of that order in
    // this request: one box tells what became of it.)
    $notice = function ($text) use ($by) {
        if (isset($by['key']) && is_string($by['key'])) vs_notice_of($by['key'], $text);
        else vs_notice($text);
    };
    if ($other !== null && $other['paid'] && vs_order_paid_more_than_once($other)) {
        $notice(vs_order_taken_text($other) . ' '
                . vs_t('This page\'s order was not handed over: your cart shows what it holds now.'));
    } elseif ($relayed === 'held') {
        $notice(sprintf(vs_t('Your cart was handed to %1$s at %2$s from another page, and %1$s holds its payment for review: please do not pay it again. This page\'s order was not handed over: your cart shows what it holds now.'),
                          $by['provider'], vs_time_text($by['at'])));
    } elseif ($relayed === 'paid' && empty($other['returned'])) {
        $notice(sprintf(vs_t('Your cart was paid from another page: it was handed to %1$s at %2$s. This page\'s order was not handed over: your cart shows what it holds now.'),
                          $by['provider'], vs_time_text($by['at'])));
    } elseif (isset($by['confirmed']) && !$by['confirmed']) {
        $notice(sprintf(vs_t('Your cart was handed to %1$s at %2$s from another page, and you came back from %1$s. If you paid, the receipt from %1$s is the record of your payment. This page\'s order was not handed over: your cart shows what it holds now.'),
                          $by['provider'], vs_time_text($by['at'])));
    } else {
        $notice(sprintf(vs_t('Your cart was handed to %1$s at %2$s from another page, and you came back from paying. This page\'s order was not handed over: your cart shows what it holds now.'),
                          $by['provider'], vs_time_text($by['at'])));
    }
}

// An order handed over already, asked for again (its form, its way back,
// Pay now in another tab): one held for review says so, as every page that
// speaks of it does; one the shop knows was paid (the provider's return,
// Express Checkout's payment, the relay's word) says that it was paid, in
// the place of what the relay's word said of it in this request.
function vs_order_handed_notice(array $order, $key)
{
    if ($order['paid'] && (vs_order_lasting($order) || !empty($order['handedAt']))) {
        vs_notice_of($key, vs_order_taken_text($order));
        return;
    }
    vs_notice(sprintf(vs_t('This order was handed to %s already. Your cart shows what it holds now.'), $order['provider']));
}

// What a provider that refused an order's payment said: nothing taken
// (and why, when it said), or refused as a second payment of its invoice
// number, so that the order may have been paid already.
function vs_order_refused_text(array $order)
{
    $reason = isset($order['reason']) ? (string)$order['reason'] : '';
    if (!empty($order['duplicate'])) {
        return sprintf(vs_t('%1$s refused this payment as a duplicate of one made before under the same invoice number: this order may have been paid already. If you paid, the receipt from %1$s is the record of your payment: please look for it before you pay again.'),
                       $order['provider']);
    }
    if ($reason !== '') {
        return sprintf(vs_t('%1$s took no payment for this order: your cart is as it was. %1$s gave as the reason: %2$s'),
                       $order['provider'], $reason);
    }
    return sprintf(vs_t('%s took no payment for this order: your cart is as it was.'), $order['provider']);
}

function vs_order_refused_notice(array $order)
{
    vs_notice(vs_order_refused_text($order));
}

// What was added after an order went stays in the cart, and is said (of
// an order to a provider that never tells of a payment, as the order
// handed over: whether it was paid, the shop does not know; of an order
// paid more than once, as part of none of its payments).
function vs_order_kept_text(array $order)
{
    if (vs_order_unconfirmed($order)) {
        $text = vs_t('Your cart still holds what you added after you went to %s: it was not part of the order handed over.');
    } elseif (count(vs_order_relay_payments($order)) > 1) {
        $text = vs_t('Your cart still holds what you added after you went to %s: it was not part of these payments.');
    } else {
        $text = vs_t('Your cart still holds what you added after you went to %s: it was not part of this payment.');
    }
    return sprintf($text, $order['provider']);
}

function vs_order_kept_notice(array $order)
{
    vs_notice(vs_order_kept_text($order));
}

// Said beside a payment of an order told anew: what the cart still holds
// that the order's payments did not take, so that a cart paid more than
// once does not read as if those lines were paid too.
function vs_order_kept_beside(array $order)
{
    if ($order['kept'] && !$order['overtaken'] && !empty($_SESSION['cart'])) vs_order_kept_notice($order);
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
        // A review's form of a session that ended (the session began with
        // this post, or the key is one the shop made for another session)
        // expired: it was not changed.
        if ($sent && (vs_session_began() || vs_order_key_made($key, vs_order_key_secret()) !== null)) {
            vs_fail(403, 'This form has expired. Please go back, reload the page and try again.');
        }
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
        vs_order_handed_notice($order, $key);
        vs_redirect('cart.php');
    }
    if (!empty($order['declined']) || !empty($order['duplicate'])) {
        vs_order_refused_notice($order);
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
    $_SESSION['orders'] = vs_order_mark_paid($orders, $key);
}

// The orders with the order of key paid, its lines taken out of the cart.
function vs_order_mark_paid(array $orders, $key)
{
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
    // The cart this payment emptied, until something is put into it.
    if (!$orders[$key]['kept']) $_SESSION['emptiedBy'] = $key;
    // Which order went and when, for the pages of the others.
    foreach ($orders as $other => $order) {
        if ($other !== $key && !$order['paid'] && !$order['overtaken']) {
            $orders[$other]['overtaken'] = array('provider' => $orders[$key]['provider'], 'at' => $orders[$key]['handedAt'],
                                                 'key' => $key, 'confirmed' => !vs_order_unconfirmed($orders[$key]));
        }
    }
    return $orders;
}

// The provider's return address: the thanks, once, for an order of this
// cart that the shop handed over. A reload (or the address again) says the
// order was handed over already; the address of an order never handed
// over (a review's own key, a second tab's review), a key this browser
// does not know and an order of another kind (another provider's return)
// claim nothing and empty nothing. kind: the orders this address returns
// ('pps', 'card', 'express'). With thank false (the card's way back from
// the provider's site, which thanked already) the customer lands in the
// shop: on the cart when it still holds what was added after the
// hand-over, else on the home page.
function vs_order_return($key, $kind, $thank = true)
{
    $orders = vs_orders();
    if ($key === '' || !isset($orders[$key]) || $orders[$key]['kind'] !== $kind) {
        vs_notice(sprintf(vs_t('This order is not in this cart. If you paid for it, the receipt from %s is your record of the payment.'),
                          vs_order_kind_provider($kind)));
        vs_redirect('cart.php');
    }
    $order = $orders[$key];
    // The relay told the shop of this payment (its page thanked, and the
    // order left the cart then): its way back lands in the shop, once.
    if (!$thank && !empty($order['relayed']) && empty($order['landed'])) {
        $_SESSION['orders'][$key]['landed'] = true;
        // (A cart paid more than once is told on the cart, with every
        // payment, and with what the cart still holds beside them.)
        if (vs_order_paid_more_than_once($order)) {
            vs_notice_of($key, vs_order_taken_text($order));
            vs_order_kept_beside($order);
            vs_redirect('cart.php');
        }
        if (!$order['kept'] || $order['overtaken']) vs_redirect('index.php');
        vs_order_kept_notice($order);
        vs_redirect('cart.php');
    }
    if ($order['thanked']) {
        vs_order_handed_notice($order, $key);
        if ($order['paid'] && vs_order_paid_more_than_once($order)) vs_order_kept_beside($order);
        vs_redirect('cart.php');
    }
    if (empty($order['handedAt'])) {
        vs_order_never_handed_notice($order);
        vs_redirect('cart.php');
    }
    if (vs_order_told_by_relay($order)) {
        // Only the relay's word says whether a card order was paid: its
        // return address is a link anyone can open before paying, or
        // without paying at all. Without that word the order stays as it
        // is, outstanding, and a word that comes later is still taken.
        vs_order_unheard_notice($order, $key);
        vs_redirect('cart.php');
    }
    vs_order_paid($key);
    $orders = vs_orders();
    $orders[$key]['thanked'] = true;
    $orders[$key]['landed'] = true;
    $_SESSION['orders'] = $orders;
    if ($thank) {
        // PayPal Website Payments Standard sends the customer here whether
        // or not a payment was made, and tells the shop nothing: the page
        // says what the shop knows, the hand-over and where the record of
        // a payment is.
        $said = vs_order_unconfirmed($orders[$key])
            ? sprintf(vs_t('Your order was handed to %1$s at %2$s. If you paid, the receipt from %1$s is the record of your payment.'),
                      $orders[$key]['provider'], vs_time_text($orders[$key]['handedAt']))
            : null;
        vs_thanks_page($orders[$key]['provider'], $orders[$key]['kept'] ? vs_order_kept_text($orders[$key]) : null,
                       null, false, $said);
    }
    if (!$orders[$key]['kept']) vs_redirect('index.php');
    vs_order_kept_notice($orders[$key]);
    vs_redirect('cart.php');
}

// The provider of the orders of a kind.
function vs_order_kind_provider($kind)
{
    return $kind === 'card' ? 'Authorize.Net' : 'PayPal';
}

// Whether what became of an order's payment is the card relay's word
// alone (paid, held for review, refused), never its return address's.
function vs_order_told_by_relay(array $order)
{
    return isset($order['kind']) && $order['kind'] === 'card';
}

// A card order's return address opened while the relay has told the shop
// nothing of a payment: what the shop knows, the hand-over; an order the
// relay said was refused is told so.
function vs_order_unheard_notice(array $order, $key)
{
    if (!empty($order['declined']) || !empty($order['duplicate'])) {
        vs_order_refused_notice($order);
        return;
    }
    vs_notice_of($key, sprintf(vs_t('This order was handed to %1$s at %2$s, and %1$s has not told the shop of a payment for it yet. If you paid, the receipt from %1$s is the record of your payment.'),
                               $order['provider'], vs_time_text($order['handedAt'])));
}

// The way back from the card's relay page after the provider refused the
// payment of an order handed over: the relay's record, taken as the
// session's orders are read, settled the order and said so already. The
// address alone says nothing of a refusal: without the relay's word the
// cart says what the shop knows.
function vs_order_declined($key)
{
    $orders = vs_orders();
    if ($key !== '' && isset($orders[$key]) && $orders[$key]['kind'] === 'card' && !empty($orders[$key]['handedAt'])
        && !$orders[$key]['paid'] && !$orders[$key]['thanked']) {
        vs_order_unheard_notice($orders[$key], $key);
    }
    vs_redirect('cart.php');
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

// How much of a provider's field a text (valid UTF-8) takes: the providers
// count their limits in bytes of the UTF-8 they are sent (PayPal's "single-
// byte characters"), so that "ü" takes two, "…" three and "€" three.
function vs_bytes($text)
{
    return strlen((string)$text);
}

// A text as a provider's field takes it: valid characters, a space for a
// control character or a no-break space, and the provider's own separator
// (if it has one) never inside it.
function vs_provider_plain($text, $separator = '')
{
    $text = str_replace("\u{a0}", ' ', preg_replace('/[\x00-\x1F\x7F]+/', ' ', vs_valid_text($text)));
    if ($separator !== '') $text = str_replace($separator, ' ', $text);
    return trim($text);
}

// Where a provider's field was cut.
const VS_CUT = "\u{2026}";

// A text (plain already) within a limit of bytes: cut between words, an
// ellipsis where it was cut (its bytes count too). The cut falls between
// characters as the reader sees them (a letter with its accents, a flag),
// never inside one. Only a word longer than the whole field is cut inside:
// nothing else could stand there; a field too short for the ellipsis stays
// empty.
function vs_cut_words($text, $limit)
{
    $text = (string)$text;
    if (vs_bytes($text) <= $limit) return $text;
    $room = $limit - vs_bytes(VS_CUT);
    if ($room < 0) return '';
    $head = '';
    if (preg_match_all('/\X/u', $text, $characters)) {
        foreach ($characters[0] as $character) {
            if (vs_bytes($head) + vs_bytes($character) > $room) break;
            $head .= $character;
        }
    }
    if (!ctype_space(substr($text, strlen($head), 1)) && preg_match('/^(.*\S)\s+\S*\z/us', $head, $words)) {
        $head = $words[1];
    }
    return rtrim($head) . VS_CUT;
}

// A text for a provider's field of limit bytes (vs_provider_plain,
// vs_cut_words).
function vs_provider_text($text, $limit, $separator = '')
{
    return vs_cut_words(vs_provider_plain($text, $separator), $limit);
}

// The pieces of a text that a field too short for it cuts: never (the
// separators), first (the options' names), last (the chosen values and the
// product's name, which say what was bought).
const VS_PIECE_KEPT = 0;
const VS_PIECE_CUT_FIRST = 1;
const VS_PIECE_CUT_LAST = 2;

// What a piece cut first keeps at the least, in bytes: the start of a long
// name (cut between words within 15 bytes, and the ellipsis), or all of a
// short one ("Size", "Pot").
const VS_PIECE_LEAST = 18;

// Pieces of a text within a limit of bytes: array(text, when it is
// cut). The pieces cut first give way until they are down to their start
// (VS_PIECE_LEAST) before the pieces cut last are touched; pieces that give
// way together share the room the others leave: the shorter ones stand
// whole, each longer one is cut between words (vs_cut_words), so that a
// long piece never pushes out the ones after it.
function vs_fit_pieces(array $pieces, $limit)
{
    $text = function () use (&$pieces) {
        $all = '';
        foreach ($pieces as $piece) $all .= $piece[0];
        return $all;
    };
    $share = function (array $lengths, $room) use (&$pieces) {
        asort($lengths);
        $open = count($lengths);
        foreach ($lengths as $i => $length) {
            $pieces[$i][0] = vs_cut_words($pieces[$i][0], min($length, intdiv(max(0, $room), $open)));
            $room -= vs_bytes($pieces[$i][0]);
            $open--;
        }
    };
    $room = $limit;
    $first = $last = array();
    $least = 0;
    foreach ($pieces as $i => $piece) {
        $length = vs_bytes($piece[0]);
        if ($piece[1] === VS_PIECE_KEPT) $room -= $length;
        elseif ($piece[1] === VS_PIECE_CUT_FIRST) {
            $first[$i] = $length;
            $least += vs_bytes(vs_cut_words($piece[0], VS_PIECE_LEAST));
        } else {
            $last[$i] = $length;
        }
    }
    if ($room < 0) return vs_cut_words($text(), $limit);
    if (array_sum($first) + array_sum($last) <= $room) return $text();
    if ($least + array_sum($last) <= $room) {
        $share($first, $room - array_sum($last));
    } elseif ($least + count($last) <= $room) {
        foreach ($first as $i => $length) $pieces[$i][0] = vs_cut_words($pieces[$i][0], VS_PIECE_LEAST);
        $share($last, $room - $least);
    } else {
        $share($first + $last, $room);
    }
    return $text();
}

// The chosen options ("Size: Small / Pot: Plastic") as pieces: a chosen
// value says what was bought and is the last to be cut; an option's name
// gives way first.
function vs_option_pieces(array $options, $separator = '')
{
    $pieces = array();
    foreach ($options as $i => $option) {
        if ($i > 0) $pieces[] = array(' / ', VS_PIECE_KEPT);
        $pieces[] = array(vs_provider_plain($option[0], $separator), VS_PIECE_CUT_FIRST);
        $pieces[] = array(': ', VS_PIECE_KEPT);
        $pieces[] = array(vs_provider_plain($option[1], $separator), VS_PIECE_CUT_LAST);
    }
    return $pieces;
}

// The chosen options for a provider's field of limit bytes.
function vs_provider_options(array $options, $limit, $separator = '')
{
    return vs_fit_pieces(vs_option_pieces($options, $separator), $limit);
}

// A line's product with its chosen options ("Red Rose (Size: Small / Pot:
// Plastic)") for a provider's field of limit bytes.
function vs_provider_described(array $record, $limit, $separator = '')
{
    $pieces = array(array(vs_provider_plain($record['title'], $separator), VS_PIECE_CUT_LAST));
    if ($record['options']) {
        $pieces[] = array(' (', VS_PIECE_KEPT);
        $pieces = array_merge($pieces, vs_option_pieces($record['options'], $separator));
        $pieces[] = array(')', VS_PIECE_KEPT);
    }
    return vs_fit_pieces($pieces, $limit);
}

// What the owner needs to ship a line: the product, its reference (the
// owner's code, else the product's number), the chosen options (label and
// value each), the quantity and the unit price.
function vs_line_record(array $line)
{
    $product = vs_catalogue()[$line['id']];
    $options = array();
    foreach (array('option1', 'option2') as $option) {
        if (isset($line[$option]) && isset($product['options'][$option]['items'][$line[$option]])) {
            $options[] = array($product['options'][$option]['label'], $product['options'][$option]['items'][$line[$option]]);
        }
    }
    return array('title' => $product['title'], 'reference' => $product['reference'] !== '' ? $product['reference'] : (string)$line['id'],
                 'options' => $options, 'qty' => $line['qty'], 'unit' => $line['unit']);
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

// The page after a payment: what the shop knows of it; kept: what the page
// says of what the cart still holds that was not part of it (added in
// another tab after the hand-over), or null. next: where its button leads,
// when not the shop's home;
// absolute: every address of the page leads to the shop wherever it is
// shown (the card's provider shows it on its own site); said: what the
// page says of the payment, when not the thanks of one handed over, and
// heading its heading and title, when not the thanks'.
function vs_thanks_page($provider, $kept = null, $next = null, $absolute = false, $said = null, $heading = null)
{
    $page = vs_render('paymentfinal.inc.php', array());
    if ($heading !== null) vs_heading($page, $heading);
    $box = vs_content_box($page);
    $x = new DOMXPath($page);
    if ($said === null) $said = vs_thanks_text($provider);
    $text = $x->query('.//p[not(.//a) and not(@class)]', $box)->item(0);
    $button = $x->query('.//a[contains(concat(" ", @class, " "), " button ")]', $box)->item(0);
    $buttonRow = $button ? $button->parentNode : null;
    if ($text) {
        vs_clear($text);
    } else {
        $text = $page->createElement('p');
        if ($buttonRow) $box->insertBefore($text, $buttonRow); else $box->appendChild($text);
    }
    vs_text_with_times($text, $said);
    if ($next !== null && $button) {
        $button->setAttribute('href', $next);
        vs_clear($button);
        $button->appendChild($page->createTextNode(vs_t('Back to the shop')));
    }
    if ($kept !== null) {
        $note = $page->createElement('p');
        $note->setAttribute('class', 'notice');
        $note->setAttribute('role', 'status');
        $note->appendChild($page->createTextNode($kept));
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

// A page made from the cart's that shows no cart (a payment refused, a
// provider gone): neither a step of the checkout nor the menu's cart is
// marked as the one shown.
function vs_page_without_cart(DOMDocument $page)
{
    $x = new DOMXPath($page);
    foreach ($x->query('//ol[contains(concat(" ", @class, " "), " steps ")]/li') as $step) {
        $step->removeAttribute('aria-current');
        $classes = trim(preg_replace('/(^|\s)current(?=\s|$)/', ' ', $step->getAttribute('class')));
        if ($classes === '') $step->removeAttribute('class'); else $step->setAttribute('class', $classes);
    }
    foreach ($x->query('//nav//a[@aria-current]') as $link) $link->removeAttribute('aria-current');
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
            vs_page_without_cart($page);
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
// takes 127 bytes; a second payment of one invoice can be refused).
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
    // (PayPal takes 127 bytes of a text).
    foreach ($totals['lines'] as $i => $line) {
        $record = vs_line_record($line);
        $fields['L_PAYMENTREQUEST_0_NAME' . $i] = vs_provider_text($record['title'], 127);
        $fields['L_PAYMENTREQUEST_0_NUMBER' . $i] = vs_provider_text($record['reference'], 127);
        if ($record['options']) $fields['L_PAYMENTREQUEST_0_DESC' . $i] = vs_provider_options($record['options'], 127);
        $fields['L_PAYMENTREQUEST_0_AMT' . $i] = vs_decimal($line['unit']);
        $fields['L_PAYMENTREQUEST_0_QTY' . $i] = $line['qty'];
    }
    return $fields;
}

// What PayPal's answer to a payment says of it when it is no success:
// 'declined' (PayPal took no payment), 'duplicate' (refused as a second
// payment of an invoice it was paid for, error 10412), or null (no answer,
// or one that says neither: the payment may have been made).
function vs_paypal_refusal($answer)
{
    if (!is_array($answer) || !isset($answer['ACK']) || !in_array($answer['ACK'], array('Failure', 'FailureWithWarning'), true)) {
        return null;
    }
    foreach ($answer as $name => $value) {
        if (preg_match('/^L_ERRORCODE\d+\z/', (string)$name) && $value === '10412') return 'duplicate';
    }
    return 'declined';
}

// The page of a payment PayPal did not confirm. outcome: 'declined',
// 'duplicate', null (PayPal's answer did not say whether it took the
// payment), or 'unstarted' (a step before the payment failed: nothing was
// asked of PayPal to pay). The page is the shop's answer of what happened
// (200); only an answer that PayPal did not give at all is a failure of the
// provider behind the shop (502).
function vs_paypal_failure($answer, $outcome = 'unstarted')
{
    $reason = is_array($answer) && isset($answer['L_LONGMESSAGE0']) && is_string($answer['L_LONGMESSAGE0'])
        ? vs_reason_text($answer['L_LONGMESSAGE0']) : '';
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    vs_page_without_cart($page);
    if ($outcome === 'duplicate') {
        $heading = vs_t('This order may have been paid already');
        $said = vs_order_refused_text(array('provider' => 'PayPal', 'duplicate' => true));
    } elseif ($outcome === null) {
        $heading = vs_t('PayPal did not confirm the payment');
        $said = vs_t('PayPal did not say whether it took the payment. If you paid, the receipt from PayPal is the record of your payment: please look for it before you pay again.');
    } elseif ($outcome === 'unstarted') {
        $heading = vs_t('PayPal could not take this order');
        $said = vs_t('PayPal could not take this order, and nothing was paid: your cart is as it was. Please try again or choose another way to pay.');
    } else {
        $heading = vs_t('PayPal did not take the payment');
        $said = vs_t('PayPal could not take the payment. Please try again or choose another way to pay.');
    }
    vs_heading($page, $heading);
    $box = vs_content_box($page);
    vs_clear($box);
    vs_el($box, 'p', $said, array('class' => 'notice', 'role' => 'alert'));
    if ($reason !== '') vs_el($box, 'p', $reason);
    vs_el(vs_el($box, 'p'), 'a', vs_t('Back to the cart'), array('href' => 'cart.php', 'class' => 'button'));
    if (!is_array($answer) || !isset($answer['ACK'])) http_response_code(502);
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
        $number = vs_order_number_for_cart('PayPal');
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
        if ($key !== '' && isset($orders[$key]) && $orders[$key]['kind'] === 'express' && !$orders[$key]['paid']) {
            // Only a payment PayPal confirmed to the shop is thanked for.
            if (!empty($orders[$key]['handedAt'])) vs_order_handed_at_notice($orders[$key]);
            else vs_order_never_handed_notice($orders[$key]);
            vs_redirect('cart.php');
        }
        vs_order_return($key, 'express');
    }
    if ($_SERVER['REQUEST_METHOD'] === 'GET') {
        // Back from PayPal: the order to confirm.
        $token = vs_request_text($_GET, 'token');
        $payer = vs_request_text($_GET, 'PayerID');
        $key = vs_express_order($token);
        $orders = vs_orders();
        if ($key !== '' && $orders[$key]['paid'] && !empty($orders[$key]['handedAt'])) {
            // The return again of an order PayPal took the payment for
            // (Back from the thanks, the address kept): it was paid.
            vs_notice_of($key, sprintf(vs_t('%1$s took the payment for your order handed over at %2$s: the order has left your cart.'),
                                       'PayPal', vs_time_text($orders[$key]['handedAt'])));
            vs_redirect('cart.php');
        }
        if ($key === '' || $payer === '') {
            // A token of no order of this cart: made up, edited, or of a
            // session that ended (which may have been paid with its Pay
            // now). The shop knows only that nothing was paid here; the
            // cart is as it was unless its session ended with the other.
            $text = vs_t('This PayPal order is not one of this cart: nothing was paid for it on this page. If you pressed Pay now for it before, the receipt from PayPal is your record of that payment.');
            if (!vs_session_began()) $text .= ' ' . vs_t('Your cart is as it was.');
            vs_notice($text);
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
    if ($_SERVER['REQUEST_METHOD'] === 'POST' && $step === 'confirm') {
        vs_expired_form_refused();
        $key = vs_order_key($_POST, 'order');
        $order = vs_order_to_hand_over($key, true);
        if (empty($order['payer'])) vs_redirect('cart.php');
        $totals = vs_order_totals($order);
        // Handed over as the payment is asked for: whatever PayPal answers,
        // this order is not asked for again.
        vs_order_record_hand_over($key);
        $answer = vs_paypal_call('DoExpressCheckoutPayment', array_merge(vs_paypal_amounts($totals, $order['number']), array(
            'TOKEN' => $order['token'], 'PAYERID' => $order['payer'])));
        if (!vs_paypal_ok($answer)) {
            // A payment PayPal refused is an order closed unpaid (or, refused
            // as a duplicate, one that may have been paid before); without
            // a word either way the order may have been paid.
            $outcome = vs_paypal_refusal($answer);
            if ($outcome !== null) {
                $reason = isset($answer['L_LONGMESSAGE0']) && is_string($answer['L_LONGMESSAGE0']) ? $answer['L_LONGMESSAGE0'] : '';
                vs_order_settle($key, $outcome, $reason, false);
            }
            vs_paypal_failure($answer, $outcome);
        }
        vs_order_paid($key);
        // The thanks come by a GET of their own: Back or a reload never
        // sends the payment's form again.
        vs_redirect('checkoutpp.php?done=' . $key);
    }
    // The review's form sent back changed (its step): nothing is paid, and
    // the cart says why.
    if ($_SERVER['REQUEST_METHOD'] === 'POST') vs_form_changed_notice();
    vs_redirect('cart.php');
}
