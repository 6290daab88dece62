<?php
// The records the card's relay leaves for a customer's session, case by
// case, with a clock and limits of the test's own: php php_relay_records.php
// <folder of the engine's php files>. Prints one line per failing case and
// "N cases passed" when all pass; exits 1 on a failure.
define('VOSTRELL_ROOT', __DIR__);
require $argv[1] . '/shop.php';

$failed = 0;
$cases = 0;
function expect($what, $condition)
{
    global $failed, $cases;
    $cases++;
    if ($condition) return;
    $failed++;
    echo 'FAIL ' . $what . "\n";
}

$secret = hash('sha256', 'the site of this test', true);
// A key as the shop makes it for an order made at a time.
function key_made_at($made, $secret)
{
    $body = sprintf('%08x', $made) . bin2hex(random_bytes(12));
    return $body . vs_order_key_signature($body, $secret);
}

function store_at($folder, $now, $most = 2000, $prune = 8)
{
    return array('folder' => $folder, 'now' => $now, 'kept' => 86400, 'most' => $most, 'prune' => $prune);
}

// The records a folder holds: hour => how many record files.
function records($folder)
{
    $found = array();
    foreach (glob($folder . '/*', GLOB_ONLYDIR) ?: array() as $hour) {
        $found[basename($hour)] = count(preg_grep('/^[0-9a-f]{64}$/', scandir($hour)));
    }
    ksort($found);
    return $found;
}

function fresh_folder()
{
    $folder = sys_get_temp_dir() . '/vostrell-relay-test-' . bin2hex(random_bytes(6));
    return $folder;
}

function remove_folder($folder)
{
    if (!is_dir($folder)) return;
    foreach (scandir($folder) as $name) {
        if ($name === '.' || $name === '..') continue;
        is_dir($folder . '/' . $name) ? remove_folder($folder . '/' . $name) : unlink($folder . '/' . $name);
    }
    rmdir($folder);
}

$day = 86400;
$start = 1700000000;
$record = function ($result, $number = '231114ABCDEF012345', $reason = '') {
    return array('result' => $result, 'number' => $number, 'reason' => $reason);
};

// Keys: only a key the shop made with its secret is its own; anything else
// (made up, signed with another secret, of the older form, with a line
// feed after it, in capitals) leaves no record.
$key = key_made_at($start, $secret);
expect('a key the shop made is its own', vs_order_key_made($key, $secret) === $start);
$others = array(
    'made up' => bin2hex(random_bytes(24)),
    'signed with another secret' => key_made_at($start, hash('sha256', 'another site', true)),
    'its time changed' => sprintf('%08x', $start + 1) . substr($key, 8),
    'of the older form' => bin2hex(random_bytes(16)),
    'with a line feed' => $key . "\n",
    'in capitals' => strtoupper($key),
);
foreach ($others as $what => $other) {
    expect("a key $what is not the shop's", vs_order_key_made($other, $secret) === null);
}
expect('no secret, no key of the shop', vs_order_key_made($key, null) === null);
foreach (array('key' => $key, 'older key' => str_repeat('a', 32)) as $what => $good) {
    expect("the $what is read from a form", vs_order_key(array('order' => $good), 'order') === $good);
    expect("the $what with a line feed is no key", vs_order_key(array('order' => $good . "\n"), 'order') === '');
}
$folder = fresh_folder();
$store = store_at($folder, $start + 60);
expect('a made-up key writes nothing', !vs_relay_put($store, $others['made up'], vs_order_key_made($others['made up'], $secret),
                                                      $record('declined')) && !file_exists($folder));

// A record is taken once, and only under its order's number.
expect('a record is kept', vs_relay_put($store, $key, $start, $record('declined', '231114ABCDEF012345', 'Declined.')));
$taken = vs_relay_take($store, $key, $start);
expect('a record is taken', is_array($taken) && $taken['result'] === 'declined' && $taken['reason'] === 'Declined.'
                            && $taken['number'] === '231114ABCDEF012345');
expect('a record is taken once', vs_relay_take($store, $key, $start) === null && records($folder) === array());

// A later word never takes back a stronger one: a payment taken stays
// taken; a refused payment may be paid on a second try, and a refusal as a
// duplicate outweighs a plain one.
foreach (array(array(array('declined', 'paid'), 'paid'), array(array('paid', 'declined'), 'paid'),
               array(array('paid', 'duplicate'), 'paid'), array(array('held', 'declined'), 'held'),
               array(array('declined', 'duplicate'), 'duplicate'), array(array('duplicate', 'declined'), 'duplicate'),
               array(array('held', 'paid'), 'paid')) as $case) {
    $k = key_made_at($start, $secret);
    foreach ($case[0] as $result) vs_relay_put($store, $k, $start, $record($result));
    $taken = vs_relay_take($store, $k, $start);
    expect(implode(' then ', $case[0]) . ' leaves ' . $case[1], is_array($taken) && $taken['result'] === $case[1]);
}
expect('a word the relay does not know is no record', !vs_relay_put($store, $key, $start, $record('maybe')));
expect('the folder holds no record after the takes', records($folder) === array());

// Taken by the customer's session, a payment taken or held stays marked: it
// is not taken again, a later refusal does not replace it, and another
// payment of the order (another card) is counted with it and taken once
// more. A refusal goes.
$k = key_made_at($start, $secret);
vs_relay_put($store, $k, $start, $record('held'));
$taken = vs_relay_take($store, $k, $start, true);
expect('a held payment is taken and marked', is_array($taken) && $taken['result'] === 'held' && count(records($folder)) === 1
                                             && vs_relay_take($store, $k, $start, true) === null);
vs_relay_put($store, $k, $start, $record('declined'));
expect('a refusal after the mark leaves it', vs_relay_take($store, $k, $start, true) === null
                                             && vs_relay_read(vs_relay_file($store, $k, $start))['result'] === 'held');
vs_relay_put($store, $k, $start, $record('paid'));
$taken = vs_relay_take($store, $k, $start, true);
expect('another payment after the mark is taken once more, with the held one',
       is_array($taken) && $taken['result'] === 'paid' && vs_relay_payment_words($taken) === array('held', 'paid')
       && vs_relay_take($store, $k, $start, true) === null);

// The payments of one order: each post of a payment told apart from the
// others counts once (a post sent again is the payment counted), in the
// order they came; a refusal counts none; a post under another number is
// no payment of the order; and a record counts a bounded number.
$paid = function ($result, $payment, $number = '231114ABCDEF012345') use ($record) {
    return array_merge($record($result, $number), array('payment' => $payment));
};
foreach (array(
    'two approvals' => array(array(array('paid', 'a'), array('paid', 'b')), 'paid', array('paid', 'paid')),
    'a hold, then an approval' => array(array(array('held', 'a'), array('paid', 'b')), 'paid', array('held', 'paid')),
    'an approval, then a hold' => array(array(array('paid', 'a'), array('held', 'b')), 'paid', array('paid', 'held')),
    'two holds' => array(array(array('held', 'a'), array('held', 'b')), 'held', array('held', 'held')),
    'one approval sent twice' => array(array(array('paid', 'a'), array('paid', 'a')), 'paid', array('paid')),
    'one hold sent twice' => array(array(array('held', 'a'), array('held', 'a')), 'held', array('held')),
    'a refusal between' => array(array(array('held', 'a'), array('declined', 'b'), array('paid', 'c')), 'paid', array('held', 'paid')),
    'a refusal first' => array(array(array('declined', 'a'), array('paid', 'b')), 'paid', array('paid')),
    'three payments' => array(array(array('held', 'a'), array('paid', 'b'), array('paid', 'c')), 'paid', array('held', 'paid', 'paid')),
) as $what => $case) {
    $k = key_made_at($start, $secret);
    foreach ($case[0] as $post) vs_relay_put($store, $k, $start, $paid($post[0], $post[1]));
    $taken = vs_relay_take($store, $k, $start, true);
    expect("$what: " . json_encode($taken), is_array($taken) && $taken['result'] === $case[1]
                                            && vs_relay_payment_words($taken) === $case[2]);
}
$k = key_made_at($start, $secret);
vs_relay_put($store, $k, $start, $paid('paid', 'a'));
vs_relay_put($store, $k, $start, $paid('paid', 'b', '231114FFFFFF000000'));
expect('a payment under another number is not counted with the order\'s',
       vs_relay_payment_words(vs_relay_read(vs_relay_file($store, $k, $start))) === array('paid'));
$k = key_made_at($start, $secret);
for ($i = 0; $i < VS_RELAY_PAYMENTS + 5; $i++) vs_relay_put($store, $k, $start, $paid('paid', 'p' . $i));
expect('a record counts at most ' . VS_RELAY_PAYMENTS . ' payments',
       count(vs_relay_payments(vs_relay_read(vs_relay_file($store, $k, $start)))) === VS_RELAY_PAYMENTS);
$d = key_made_at($start, $secret);
vs_relay_put($store, $d, $start, $record('declined'));
expect('a refusal taken so goes', is_array(vs_relay_take($store, $d, $start, true)) && count(records($folder)) === 1);
remove_folder($folder);

// A day: an order made more than a day before leaves no record, and a
// record of an order that became older than a day is not taken.
$old = key_made_at($start, $secret);
expect('no record of an order made more than a day ago',
       !vs_relay_put(store_at($folder, $start + $day + 1), $old, $start, $record('paid')));
expect('a record of an order made a day ago is kept', vs_relay_put(store_at($folder, $start + $day - 60), $old, $start, $record('paid')));
expect('and taken while the order is a day old', is_array(vs_relay_take(store_at($folder, $start + $day), $old, $start)));
vs_relay_put(store_at($folder, $start + $day - 60), $old, $start, $record('paid'));
expect('but not once it is older', vs_relay_take(store_at($folder, $start + $day + 1), $old, $start) === null);

// Records of orders more than a day old go a few at a time, with the posts
// that come: a post never reads or removes more than a few of them.
remove_folder($folder);
$keys = array();
for ($i = 0; $i < 20; $i++) {
    $keys[] = key_made_at($start + $i, $secret);
    vs_relay_put(store_at($folder, $start + 3600), end($keys), $start + $i, $record('declined'));
}
$hour = (string)intdiv($start, 3600);
expect('twenty records of one hour', records($folder) === array($hour => 20));
$later = $start + 2 * $day;
$left = array();
foreach (range(1, 3) as $post) {
    vs_relay_put(store_at($folder, $later, 2000, 8), key_made_at($later, $secret), $later, $record('declined'));
    $found = records($folder);
    $left[] = isset($found[$hour]) ? $found[$hour] : 0;
}
expect('the expired records go eight a post: ' . json_encode($left), $left === array(12, 4, 0));
expect('their hour goes with them', !is_dir($folder . '/' . $hour) && !isset(json_decode(file_get_contents($folder . '/index'), true)[$hour]));

// The cap: with as many records kept as it allows, each new one pushes out
// one of the oldest hour's; the newer hours keep all of theirs.
remove_folder($folder);
$now = $start + 10 * 3600;
for ($h = 0; $h < 5; $h++) {
    for ($i = 0; $i < 2; $i++) vs_relay_put(store_at($folder, $now, 10), key_made_at($start + $h * 3600 + $i, $secret), $start + $h * 3600 + $i, $record('declined'));
}
$first = intdiv($start, 3600);
$counts = function () use ($folder, $first) {
    $found = records($folder);
    $out = array();
    for ($h = 0; $h < 6; $h++) $out[] = isset($found[(string)($first + $h)]) ? $found[(string)($first + $h)] : 0;
    return $out;
};
expect('ten records in five hours', $counts() === array(2, 2, 2, 2, 2, 0));
$newest = array();
for ($i = 0; $i < 3; $i++) {
    $newest[] = key_made_at($start + 5 * 3600 + $i, $secret);
    vs_relay_put(store_at($folder, $now, 10), end($newest), $start + 5 * 3600 + $i, $record('declined'));
}
expect('at the cap, the oldest go first: ' . json_encode($counts()), $counts() === array(0, 1, 2, 2, 2, 3));
expect('a record written again is not counted twice',
       vs_relay_put(store_at($folder, $now, 10), $newest[0], $start + 5 * 3600, $record('paid')) && $counts() === array(0, 1, 2, 2, 2, 3));
foreach ($newest as $k) {
    $taken = vs_relay_take(store_at($folder, $now, 10), $k, hexdec(substr($k, 0, 8)));
    expect('a new record kept at the cap is taken', is_array($taken));
}
// Taken records leave room: the next posts push out nothing.
for ($i = 0; $i < 3; $i++) vs_relay_put(store_at($folder, $now, 10), key_made_at($start + 6 * 3600 + $i, $secret), $start + 6 * 3600 + $i, $record('declined'));
$found = records($folder);
expect('records taken make room: ' . json_encode($found), array_sum($found) === 10 && $found[(string)($first + 1)] === 1);
// The index the posts read in place of the records counts them right.
$index = json_decode(file_get_contents($folder . '/index'), true);
ksort($index);
expect('the index counts the records: ' . json_encode($index), array_keys($index) === array_keys($found)
                                                               && array_values($index) === array_values($found));

remove_folder($folder);
if ($failed) exit(1);
echo $cases . " cases passed\n";
