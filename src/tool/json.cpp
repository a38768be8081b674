// JSON string escaping for the tool's output, as the message lines show a text.
#include "tool/json.h"

#include "model/testo_uscita.h"

std::string json_testo(std::string_view testo) { return stringa_json_messaggio(testo); }
