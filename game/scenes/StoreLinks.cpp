#include "scenes/StoreLinks.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/Files.h"
#include "platform/Log.h"

namespace {

constexpr const char* kDefaultGamePage = "https://play.google.com/store/apps/details?id=com.vermaro.bride.makeover";
constexpr const char* kDefaultDeveloperPage = "https://play.google.com/store/apps/developer?id=Vermaro";
constexpr size_t kMaxLinkLength = 2048;
// Two links fit many times over; the file is read on the main thread, so never more than this.
constexpr size_t kMaxLinksFileBytes = 16 * 1024;

std::string trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// A link goes to the host and to the URL opener as one argument: only plain printable text with a
// known scheme is accepted, so a broken file cannot hand over something that is not a link.
bool isUsableLink(const std::string& v) {
    if (v.empty() || v.size() > kMaxLinkLength) return false;
    for (unsigned char c : v)
        if (c <= 0x20 || c >= 0x7f) return false;
    for (const char* scheme : {"https://", "http://", "market://"})
        if (v.rfind(scheme, 0) == 0 && v.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

std::optional<StoreLinks> g_links;

}  // namespace

StoreLinks defaultStoreLinks() { return {kDefaultGamePage, kDefaultDeveloperPage}; }

StoreLinks readStoreLinks(std::istream& in, StoreLinks base) {
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (!isUsableLink(value)) continue;
        if (key == "game_store_page")
            base.gamePage = value;
        else if (key == "developer_page")
            base.developerPage = value;
    }
    return base;
}

std::string storeLinksPath() {
    if (const char* file = std::getenv("BRIDE_LINKS_FILE"); file && *file) return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/bride/links.conf";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/bride/links.conf";
    return "";
}

StoreLinks readStoreLinksFile(const std::string& path, StoreLinks base) {
    if (path.empty()) return base;
    engine::FileRead file = engine::readRegularFile(path, kMaxLinksFileBytes, engine::LongerFile::ReadStart);
    if (!file.bytes) {
        // No file: the defaults, as intended.
        if (file.code != ENOENT)
            engine::log("links: \"%s\" is unreadable: %s; the default links are used", path.c_str(), file.error.c_str());
        return base;
    }
    std::string text(file.bytes->begin(), file.bytes->end());
    if (file.cut) {
        // A line cut at the limit is not a link: keep whole lines only.
        const size_t lastNewline = text.rfind('\n');
        text.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
        engine::log("links: \"%s\" is longer than %zu bytes; the rest is ignored", path.c_str(), kMaxLinksFileBytes);
    }
    std::istringstream in(text);
    return readStoreLinks(in, std::move(base));
}

const StoreLinks& storeLinks() {
    if (!g_links) g_links = readStoreLinksFile(storeLinksPath(), defaultStoreLinks());
    return *g_links;
}

void reloadStoreLinks() { g_links.reset(); }
