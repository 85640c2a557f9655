/*
 * Turns the bytes of an XML property list into a PlistDict in one pass over the top-level
 * dictionary. Each key element is paired with the next element beside it, whose tag name decides
 * how the value is stored. A malformed number fails the whole read, while a value of an unhandled
 * kind is passed over without an error.
 */
#include "widget/PlistReader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::string trimmed(const char* s) {
    // The test of *begin matters: strchr also finds the terminating zero of its set, so without it
    // the scan would run past the end of s.
    const char* begin = s;
    while (*begin && std::strchr(" \t\r\n", *begin)) ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && std::strchr(" \t\r\n", end[-1])) --end;
    return std::string(begin, end);
}

// A finite number written whole (no trailing text); locale-independent.
std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    const char* first = s.data();
    const char* last = first + s.size();
    // from_chars takes a leading minus but not a plus.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    // "12px" fails because end stops before last; "inf" and "nan" do parse, hence the finiteness
    // test.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<PlistDict> readPlist(const std::vector<uint8_t>& bytes, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return std::nullopt;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        error = "no <plist><dict> at the root";
        return std::nullopt;
    }
    PlistDict out;
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "key") != 0) continue;
        const std::string key = trimmed(node.child_value());
        // Whitespace text and comments may stand between a key and its value.
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) break;
        const std::string kind = value.name();
        if (kind == "real" || kind == "integer") {
            const auto n = parseNumber(trimmed(value.child_value()));
            if (!n) {
                error = "the value of \"" + key + "\" is not a number";
                return std::nullopt;
            }
            out.set(key, *n);
        } else if (kind == "true" || kind == "false") {
            out.set(key, kind == "true");
        } else if (kind == "string") {
            out.set(key, std::string(value.child_value()));
        }
        // Resumes after the value just used, staying at the top level, so keys inside a nested
        // dictionary are not picked up.
        node = value;
    }
    return out;
}

}  // namespace engine
