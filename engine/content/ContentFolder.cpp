/*
 * Finds content files under one root folder and turns them into parsed readers and error reports.
 * Scan walks a sub-folder and gives sorted relative paths; List returns just those, while
 * LoadFolder passes each through Read, lets a callback take the values, and gathers the errors.
 * Problems are collected as ContentError values, with files named by DisplayName. The object keeps
 * nothing but the root path, so each call looks at the disk afresh.
 */
#include "engine/content/ContentFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// Compares names with runs of digits taken as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Digit runs compare by length once leading zeros are gone, then as text, so no number is too
    // long to compare: in level_2 and level_10, "2" is shorter than "10" and comes first.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
            while (na.size() > 1 && na[0] == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb[0] == '0') nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    // Names equal but for leading zeros get here; plain text order then puts level_02 before
    // level_2, so the sorted result does not depend on the order the disk gives.
    return a < b;
}

}  // namespace

std::string LoadReport::ToString() const {
    std::string out;
    for (const ContentError& e : errors) {
        if (!out.empty()) out += '\n';
        out += e.ToString();
    }
    return out;
}

bool LoadReport::LogErrors() const {
    for (const ContentError& e : errors) Log::Error("{}", e.ToString());
    return ok();
}

ContentFolder::ContentFolder(fs::path root) : root_(std::move(root)) {}

fs::path ContentFolder::DefaultRoot() {
    if (const char* env = std::getenv("HIDESEEK_CONTENT"); env && *env) return env;
    return fs::current_path() / "content";
}

bool ContentFolder::Exists(const std::string& relativePath) const {
    std::error_code ec;
    return fs::is_regular_file(root_ / relativePath, ec);
}

std::string ContentFolder::DisplayName(const std::string& relativePath) const {
    // A root ending in a slash, such as content/, has an empty filename, so the name is taken from
    // its parent path.
    fs::path base = root_.filename().empty() ? root_.parent_path().filename() : root_.filename();
    return (base / relativePath).generic_string();
}

ContentReader ContentFolder::Read(const std::string& relativePath) const {
    ContentReader reader(DisplayName(relativePath));
    reader.ParseFile((root_ / relativePath).string());
    return reader;
}

std::vector<std::string> ContentFolder::List(const std::string& subFolder, const std::string& extension) const {
    return Scan(subFolder, extension, nullptr);
}

std::vector<std::string> ContentFolder::Scan(const std::string& subFolder, const std::string& extension,
                                             std::vector<ContentError>* unusable) const {
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> skipped;  // name, why
    std::error_code ec;
    // With the error code form a missing folder sets ec, and the loop ends at once without
    // throwing.
    for (fs::directory_iterator it(root_ / subFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != extension) continue;
        // A separate code, so that an entry whose type cannot be read does not end the walk
        // through ec.
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) {
            names.push_back(it->path().filename().string());
        } else if (unusable) {
            const bool link = it->is_symlink(typeEc);
            const bool dangling = link && !fs::exists(it->path(), typeEc);
            skipped.emplace_back(it->path().filename().string(),
                                 dangling ? "a broken link, not a file"
                                          : (it->is_directory(typeEc) ? "a folder, not a file" : "not a regular file"));
        }
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    for (std::string& n : names) n = (fs::path(subFolder) / n).generic_string();
    if (unusable) {
        std::sort(skipped.begin(), skipped.end());
        for (auto& [name, why] : skipped)
            unusable->push_back({DisplayName((fs::path(subFolder) / name).generic_string()), "",
                                 std::string("cannot read it: it is ") + why});
    }
    return names;
}

LoadReport ContentFolder::LoadFolder(const std::string& subFolder, const std::function<void(ContentReader&)>& read,
                                     const std::string& extension) const {
    LoadReport report;
    std::vector<ContentError> unusable;
    for (const std::string& file : Scan(subFolder, extension, &unusable)) {
        ContentReader reader = Read(file);
        ++report.files;
        // Runs before the errors are copied, so those the callback causes by reading values are in
        // the report too. An empty read just checks that the files parse.
        if (reader.parsed() && read) read(reader);
        report.errors.insert(report.errors.end(), reader.errors().begin(), reader.errors().end());
    }
    report.errors.insert(report.errors.end(), unusable.begin(), unusable.end());
    return report;
}

}  // namespace engine::content
