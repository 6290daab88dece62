<?php
// The headers every answer of the shop carries, and the answer to a
// direct request for one of the engine's own files. The engine requires this
// file; every file of the engine and of its add-ons that is asked for by its
// address (not through a page of the top folder, which defines VOSTRELL_ROOT)
// includes it and so answers 404 with the same headers as every other
// answer, and nothing else.

if (!function_exists('vs_security_headers')) {
    function vs_security_headers()
    {
        // Which language and version the host runs tells an attacker which
        // of its flaws to try.
        header_remove('X-Powered-By');
        header('X-Content-Type-Options: nosniff');
        header('Referrer-Policy: same-origin');
        // No other site may show the shop's forms in a frame and trick a
        // customer into pressing their buttons.
        header('X-Frame-Options: SAMEORIGIN');
        // Only the shop's own script files run: a script that found its way
        // into a page (inline, or from another site) does not. The owner's HTML
        // keeps its pictures and styles; plug-ins and a changed base address
        // are refused.
        header("Content-Security-Policy: script-src 'self'; object-src 'none'; base-uri 'self'; frame-ancestors 'self'");
    }
}

if (!defined('VOSTRELL_ROOT')) {
    http_response_code(404);
    vs_security_headers();
    exit;
}
