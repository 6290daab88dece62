#include "richtext/SpellingLanguages.h"

#include <wx/intl.h>

namespace vostrell {

// wxTRANSLATE marks the names for the catalogues; they are translated when
// the service lists them.
const SpellingLanguage kSpellingLanguages[] = {
    {L"af_ZA", wxTRANSLATE("Afrikaans (South Africa)")},
    {L"bg_BG", wxTRANSLATE("Bulgarian (Bulgaria)")},
    {L"ca_ES", wxTRANSLATE("Catalan (Spain)")},
    {L"cs_CZ", wxTRANSLATE("Czech (Czech Republic)")},
    {L"cy_GB", wxTRANSLATE("Welsh (Wales)")},
    {L"da_DK", wxTRANSLATE("Danish (Denmark)")},
    {L"de_AT", wxTRANSLATE("German (Austria)")},
    {L"de_CH", wxTRANSLATE("German (Switzerland)")},
    {L"de_DE", wxTRANSLATE("German (Germany, original dictionary)")},
    {L"de_DE_comb", wxTRANSLATE("German (Germany, old and new spelling)")},
    {L"de_DE_neu", wxTRANSLATE("German (Germany, new spelling)")},
    {L"el_GR", wxTRANSLATE("Greek (Greece)")},
    {L"en_AU", wxTRANSLATE("English (Australia)")},
    {L"en_CA", wxTRANSLATE("English (Canada)")},
    {L"en_GB", wxTRANSLATE("English (United Kingdom)")},
    {L"en_NZ", wxTRANSLATE("English (New Zealand)")},
    {L"en_US", wxTRANSLATE("English (United States)")},
    {L"eo_l3", wxTRANSLATE("Esperanto")},
    {L"es_ES", wxTRANSLATE("Spanish (Spain and other countries)")},
    {L"es_MX", wxTRANSLATE("Spanish (Mexico)")},
    {L"fo_FO", wxTRANSLATE("Faroese (Faroe Islands)")},
    {L"fr_FR", wxTRANSLATE("French (France)")},
    {L"ga_IE", wxTRANSLATE("Irish (Ireland)")},
    {L"gd_GB", wxTRANSLATE("Scottish Gaelic (Scotland)")},
    {L"gl_ES", wxTRANSLATE("Galician (Spain)")},
    {L"he_IL", wxTRANSLATE("Hebrew (Israel)")},
    {L"hr_HR", wxTRANSLATE("Croatian (Croatia)")},
    {L"hu_HU", wxTRANSLATE("Hungarian (Hungary)")},
    {L"ia", wxTRANSLATE("Interlingua")},
    {L"id_ID", wxTRANSLATE("Indonesian (Indonesia)")},
    {L"it_IT", wxTRANSLATE("Italian (Italy)")},
    {L"ku_TR", wxTRANSLATE("Kurdish (Turkey)")},
    {L"la", wxTRANSLATE("Latin")},
    {L"lt_LT", wxTRANSLATE("Lithuanian (Lithuania)")},
    {L"lv_LV", wxTRANSLATE("Latvian (Latvia)")},
    {L"mg_MG", wxTRANSLATE("Malagasy (Madagascar)")},
    {L"mi_NZ", wxTRANSLATE("Maori (New Zealand)")},
    {L"ms_MY", wxTRANSLATE("Malay (Malaysia)")},
    {L"nb_NO", wxTRANSLATE("Norwegian Bokmål (Norway)")},
    {L"nl_NL", wxTRANSLATE("Dutch (Netherlands)")},
    {L"nn_NO", wxTRANSLATE("Norwegian Nynorsk (Norway)")},
    {L"ny_MW", wxTRANSLATE("Chichewa (Malawi)")},
    {L"pl_PL", wxTRANSLATE("Polish (Poland)")},
    {L"pt_BR", wxTRANSLATE("Portuguese (Brazil)")},
    {L"pt_PT", wxTRANSLATE("Portuguese (Portugal)")},
    {L"ro_RO", wxTRANSLATE("Romanian (Romania)")},
    {L"ru_RU", wxTRANSLATE("Russian (Russia)")},
    {L"ru_RU_ie", wxTRANSLATE("Russian with ye (Russia)")},
    {L"ru_RU_yo", wxTRANSLATE("Russian with yo (Russia)")},
    {L"rw_RW", wxTRANSLATE("Kiswahili (Africa)")},
    {L"sk_SK", wxTRANSLATE("Slovak (Slovakia)")},
    {L"sl_SI", wxTRANSLATE("Slovenian (Slovenia)")},
    {L"sv_SE", wxTRANSLATE("Swedish (Sweden)")},
    {L"sw_KE", wxTRANSLATE("Kiswahili (Africa)")},
    {L"tet_ID", wxTRANSLATE("Tetum (Indonesia)")},
    {L"tl_PH", wxTRANSLATE("Tagalog (Philippines)")},
    {L"tn_ZA", wxTRANSLATE("Setswana (Africa)")},
    {L"uk_UA", wxTRANSLATE("Ukrainian (Ukraine)")},
    {L"zu_ZA", wxTRANSLATE("Zulu (Africa)")},
};

const size_t kSpellingLanguageCount = sizeof(kSpellingLanguages) / sizeof(kSpellingLanguages[0]);

}  // namespace vostrell
