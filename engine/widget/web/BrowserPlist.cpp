// Property lists in the browser: the page's DOMParser reads the XML (there is no pugixml), and the
// top-level dictionary comes back as JSON. The rules are those of the native reader: numbers, booleans
// and strings are kept, other values are skipped, a number that is not one is an error.
#include <emscripten.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "widget/PlistReader.h"

namespace {

// Returns malloc'd JSON: {"error": text} or {"entries": [[key, kind, text], ...]} with kind one of
// "number", "bool", "string".
// clang-format off
EM_JS(char*, parsePlistToJson, (const uint8_t* bytes, int size), {
    const reply = (value) => {
        const text = JSON.stringify(value);
        const length = lengthBytesUTF8(text) + 1;
        const out = _malloc(length);
        stringToUTF8(text, out, length);
        return out;
    };
    const source = new TextDecoder('utf-8').decode(HEAPU8.subarray(bytes, bytes + size));
    const doc = new DOMParser().parseFromString(source, 'application/xml');
    const failure = doc.getElementsByTagName('parsererror')[0];
    if (failure) return reply({error: 'not XML: ' + failure.textContent.trim().split('\n')[0]});
    const root = doc.documentElement;
    let dict = null;
    if (root && root.nodeName === 'dict') dict = root;
    else if (root && root.nodeName === 'plist')
        for (const child of root.children) if (child.nodeName === 'dict') { dict = child; break; }
    if (!dict) return reply({error: 'no <plist><dict> at the root'});
    const entries = [];
    const items = Array.from(dict.children);
    for (let i = 0; i < items.length; ++i) {
        if (items[i].nodeName !== 'key') continue;
        const key = items[i].textContent.trim();
        const value = items[i + 1];
        if (!value) break;
        const kind = value.nodeName;
        if (kind === 'real' || kind === 'integer') entries.push([key, 'number', value.textContent.trim()]);
        else if (kind === 'true' || kind === 'false') entries.push([key, 'bool', kind]);
        else if (kind === 'string') entries.push([key, 'string', value.textContent]);
        ++i;
    }
    return reply({entries: entries});
});
// clang-format on

// A finite number written whole (no trailing text), as the native reader takes it. The browser's C
// library has no floating from_chars; its strtod reads the C locale, as from_chars does.
std::optional<double> parseNumber(const std::string& s) {
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(first, &end);
    if (end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

namespace engine {

std::optional<PlistDict> readPlist(const std::vector<uint8_t>& bytes, std::string& error) {
    char* raw = parsePlistToJson(bytes.data(), int(bytes.size()));
    const nlohmann::json reply = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (reply.is_discarded()) {
        error = "the browser's XML reader gave no answer";
        return std::nullopt;
    }
    if (reply.contains("error")) {
        error = reply["error"].get<std::string>();
        return std::nullopt;
    }
    PlistDict out;
    for (const auto& entry : reply["entries"]) {
        const std::string key = entry[0], kind = entry[1], text = entry[2];
        if (kind == "number") {
            const auto n = parseNumber(text);
            if (!n) {
                error = "the value of \"" + key + "\" is not a number";
                return std::nullopt;
            }
            out.set(key, *n);
        } else if (kind == "bool") {
            out.set(key, text == "true");
        } else {
            out.set(key, text);
        }
    }
    return out;
}

}  // namespace engine
