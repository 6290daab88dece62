// libcurl and the OpenSSL under it are opened with dlopen by the first
// transfer, not linked: a run of the program that transfers nothing never
// maps them (libcurl brings some twenty libraries, about 4.5 MB resident).
// The headers still give the types and constants; the functions are called
// through the tables below, e.g. Curl().easy_setopt(handle, ...).
//
// StartCurl() opens the libraries once (thread-safe; a failure is tried
// again by the next call). Until it has succeeded, the tables hold
// functions that do nothing and report failure (a null handle, an error
// code), so that a command without its libraries fails like one whose
// connection failed, never crashes.
#pragma once

#include <wx/string.h>

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vostrell {

// name in the table, function of libcurl
#define VOSTRELL_CURL_FUNCTIONS(F)                 \
    F(global_init, curl_global_init)               \
    F(easy_init, curl_easy_init)                   \
    F(easy_cleanup, curl_easy_cleanup)             \
    F(easy_reset, curl_easy_reset)                 \
    F(easy_setopt, curl_easy_setopt)               \
    F(easy_getinfo, curl_easy_getinfo)             \
    F(easy_perform, curl_easy_perform)             \
    F(multi_init, curl_multi_init)                 \
    F(multi_cleanup, curl_multi_cleanup)           \
    F(multi_add_handle, curl_multi_add_handle)     \
    F(multi_remove_handle, curl_multi_remove_handle) \
    F(multi_perform, curl_multi_perform)           \
    F(multi_info_read, curl_multi_info_read)       \
    F(multi_timeout, curl_multi_timeout)           \
    F(multi_fdset, curl_multi_fdset)               \
    F(multi_poll, curl_multi_poll)                 \
    F(slist_append, curl_slist_append)             \
    F(slist_free_all, curl_slist_free_all)

// name in the table, function of libssl
#define VOSTRELL_SSL_FUNCTIONS(F) F(SSL_CTX_set_cert_verify_callback, SSL_CTX_set_cert_verify_callback)

// name in the table, function of libcrypto (BIO_get_mem_data and
// OPENSSL_free are macros over BIO_ctrl and CRYPTO_free)
#define VOSTRELL_CRYPTO_FUNCTIONS(F)                          \
    F(ASN1_TIME_print, ASN1_TIME_print)                       \
    F(BIO_ctrl, BIO_ctrl)                                     \
    F(BIO_free, BIO_free)                                     \
    F(BIO_new, BIO_new)                                       \
    F(BIO_s_mem, BIO_s_mem)                                   \
    F(CRYPTO_free, CRYPTO_free)                               \
    F(EVP_Digest, EVP_Digest)                                 \
    F(EVP_sha256, EVP_sha256)                                 \
    F(X509_NAME_print_ex, X509_NAME_print_ex)                 \
    F(X509_STORE_CTX_get0_cert, X509_STORE_CTX_get0_cert)     \
    F(X509_STORE_CTX_get_error, X509_STORE_CTX_get_error)     \
    F(X509_STORE_CTX_set_error, X509_STORE_CTX_set_error)     \
    F(X509_check_host, X509_check_host)                       \
    F(X509_check_ip_asc, X509_check_ip_asc)                   \
    F(X509_get0_notAfter, X509_get0_notAfter)                 \
    F(X509_get_issuer_name, X509_get_issuer_name)             \
    F(X509_get_subject_name, X509_get_subject_name)           \
    F(X509_verify_cert, X509_verify_cert)                     \
    F(X509_verify_cert_error_string, X509_verify_cert_error_string) \
    F(i2d_X509, i2d_X509)

#define VOSTRELL_LIBRARY_FIELD(name, function) decltype(&::function) name;

// The functions of libcurl that the program calls.
struct CurlLibrary {
    VOSTRELL_CURL_FUNCTIONS(VOSTRELL_LIBRARY_FIELD)
};

// The functions of libcurl's OpenSSL that the server checks call on the
// objects libcurl hands them.
struct TlsLibrary {
    VOSTRELL_SSL_FUNCTIONS(VOSTRELL_LIBRARY_FIELD)
    VOSTRELL_CRYPTO_FUNCTIONS(VOSTRELL_LIBRARY_FIELD)
};

#undef VOSTRELL_LIBRARY_FIELD

// Opens libcurl and its OpenSSL and starts libcurl (curl_global_init),
// once; true when they are ready. On failure, error (when given) receives
// a text naming the library and the loader's reason, and nothing is left
// opened. Safe on any thread.
bool StartCurl(wxString* error = nullptr);

// The reason the last start failed; empty once the libraries are ready.
wxString CurlStartError();

// The tables: the libraries' functions after StartCurl succeeded, the
// refusing ones before.
const CurlLibrary& Curl();
const TlsLibrary& Tls();

// The file names opened: the environment's VOSTRELL_CURL_LIBRARY,
// VOSTRELL_SSL_LIBRARY and VOSTRELL_CRYPTO_LIBRARY (for tests) or else the
// sonames the program was built against.
wxString CurlLibraryFile();

}  // namespace vostrell
