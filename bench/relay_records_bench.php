<?php
// What a post to the live shop's card relay costs with many records kept:
// php bench/relay_records_bench.php data/archive/php [folder]
// Fills a records folder (in the system's temporary folder, or the one
// given) with 0, 2,000 and 20,000 records of orders of the last day, then
// times posts with keys the shop made and with made-up keys, and prints
// the mean time of a post for each. Run by hand; ctest never runs it.
define('VOSTRELL_ROOT', __DIR__);
require $argv[1] . '/shop.php';

$secret = hash('sha256', 'the bench site', true);
$base = isset($argv[2]) ? $argv[2] : sys_get_temp_dir();
$now = time();

function bench_key($made, $secret)
{
    $body = sprintf('%08x', $made) . bin2hex(random_bytes(12));
    return $body . vs_order_key_signature($body, $secret);
}

function bench_remove($folder)
{
    if (!is_dir($folder)) return;
    foreach (scandir($folder) as $name) {
        if ($name === '.' || $name === '..') continue;
        is_dir($folder . '/' . $name) ? bench_remove($folder . '/' . $name) : unlink($folder . '/' . $name);
    }
    rmdir($folder);
}

printf("%-10s %-16s %12s\n", 'records', 'posts', 'ms a post');
foreach (array(0, 2000, 20000) as $kept) {
    $folder = $base . '/vostrell-relay-bench-' . bin2hex(random_bytes(4));
    // As many as the cap allows: each post at the cap pushes one out.
    $store = array('folder' => $folder, 'now' => $now, 'kept' => 86400, 'most' => max($kept, 2000), 'prune' => 8);
    for ($i = 0; $i < $kept; $i++) {
        $made = $now - 86000 + intdiv($i * 86000, max(1, $kept));
        vs_relay_put($store, bench_key($made, $secret), $made, array('result' => 'declined', 'number' => 'B' . $i, 'reason' => ''));
    }
    foreach (array('of the shop' => true, 'made up' => false) as $what => $ours) {
        $posts = 300;
        $started = microtime(true);
        for ($i = 0; $i < $posts; $i++) {
            $key = $ours ? bench_key($now - 60, $secret) : bin2hex(random_bytes(24));
            vs_relay_put($store, $key, vs_order_key_made($key, $secret),
                         array('result' => 'declined', 'number' => 'P' . $i, 'reason' => 'This transaction has been declined.'));
        }
        printf("%-10d %-16s %12.3f\n", $kept, $what, (microtime(true) - $started) * 1000 / $posts);
    }
    bench_remove($folder);
}
