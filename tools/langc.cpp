// Catalogue compiler: turns the message catalogues of data/lang/ (gettext .po files) into C++.
//
//   langc keys REFERENCE.po OUT.h
//       the text keys, in the reference catalogue's order, as `enum class TextKey`
//   langc tables REFERENCE.po FUNCTION OUT.cpp LANGUAGE.po...
//       the texts of the languages, in code page 437, in this order, as the list that
//       `FUNCTION()` returns (declared in shell/catalogue.h)
//
// An entry is `msgctxt KEY`, `msgid GERMAN`, `msgstr TEXT`: the key names the text in the
// program, the German text beside it tells a translator what to write. A language must have
// every key of the reference and no other, each with the German text the reference has now
// (a changed German text leaves a translation that no longer matches: it must be revised),
// translated and not marked fuzzy; every text must have a code page 437 byte per character.
// Any fault names the file and line and fails the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace {

struct Entry {
    std::string key, german, text;
    bool fuzzy = false;
    int line = 0;
};

struct Po {
    std::string path;
    std::string language;  // the header's Language field
    std::vector<Entry> entries;
};

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
    std::cerr << path << ":" << line << ": " << what << "\n";
    std::exit(1);
}

// The value of a quoted .po string starting at line[pos] ('"'), escapes resolved.
std::string Unquote(const std::string& path, int lineNo, const std::string& line, std::size_t pos) {
    if (pos >= line.size() || line[pos] != '"') Fail(path, lineNo, "a quoted string expected");
    std::string out;
    std::size_t i = pos + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            out.push_back(line[i]);
            continue;
        }
        if (++i >= line.size()) break;
        switch (line[i]) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            default:
                Fail(path, lineNo, std::string("unknown escape \\") + line[i]);
        }
    }
    if (i >= line.size() || line.find_first_not_of(" \t", i + 1) != std::string::npos)
        Fail(path, lineNo, "unterminated string");
    return out;
}

Po ReadPo(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, 0, "cannot open");
    Po po{path, {}, {}};
    Entry e;
    bool fuzzyNext = false;
    std::string* field = nullptr;  // the string that continuation lines extend
    auto finish = [&] {
        if (e.line == 0) return;
        if (e.key.empty()) {
            // The header (empty msgid, no context): only its Language field is read.
            if (!e.german.empty()) Fail(path, e.line, "an entry without msgctxt (its key)");
            const auto at = e.text.find("Language: ");
            if (at != std::string::npos)
                po.language = e.text.substr(at + 10, e.text.find('\n', at) - at - 10);
        } else {
            po.entries.push_back(e);
        }
        e = Entry{};
    };
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            field = nullptr;
            continue;
        }
        if (line[first] == '#') {
            if (line.rfind("#,", first) == first && line.find("fuzzy") != std::string::npos)
                fuzzyNext = true;
            continue;
        }
        if (line[first] == '"') {
            if (!field) Fail(path, lineNo, "a string continues no field");
            *field += Unquote(path, lineNo, line, first);
            continue;
        }
        const auto space = line.find(' ', first);
        const std::string word = line.substr(first, space - first);
        if (space == std::string::npos) Fail(path, lineNo, "'" + word + "' without a string");
        const std::size_t quote = line.find_first_not_of(' ', space);
        if (word == "msgctxt") {
            finish();
            e.line = lineNo;
            e.fuzzy = fuzzyNext;
            fuzzyNext = false;
            e.key = Unquote(path, lineNo, line, quote);
            field = &e.key;
        } else if (word == "msgid") {
            if (e.line == 0 || !e.german.empty() || field != &e.key) {
                finish();  // an entry without context: the header, or a fault found above
                e.line = lineNo;
                e.fuzzy = fuzzyNext;
                fuzzyNext = false;
            }
            e.german = Unquote(path, lineNo, line, quote);
            field = &e.german;
        } else if (word == "msgstr") {
            if (e.line == 0) Fail(path, lineNo, "msgstr without msgid");
            e.text = Unquote(path, lineNo, line, quote);
            field = &e.text;
        } else {
            Fail(path, lineNo, "unknown field '" + word + "'");
        }
    }
    finish();
    return po;
}

// A key must be a C++ identifier: it becomes the name of an enumerator.
bool Identifier(const std::string& key) {
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
    for (char c : key)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::map<std::string, const Entry*> CheckedReference(const Po& ref) {
    std::map<std::string, const Entry*> byKey;
    for (const Entry& e : ref.entries) {
        if (!Identifier(e.key)) Fail(ref.path, e.line, "key '" + e.key + "' is not an identifier");
        if (!byKey.emplace(e.key, &e).second) Fail(ref.path, e.line, "key '" + e.key + "' twice");
    }
    return byKey;
}

// A C++ string literal of code page 437 bytes (octal escapes, which never run on into the
// next character).
std::string Literal(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127 && c != '?') {
            out += static_cast<char>(c);  // '?' escaped too: no trigraphs
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

void Write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) Fail(path, 0, "cannot write");
}

int Keys(const std::string& refPath, const std::string& outPath) {
    const Po ref = ReadPo(refPath);
    CheckedReference(ref);
    std::string h = "// Written by tools/langc from " + refPath +
                    ": do not edit.\n#pragma once\n\n"
                    "namespace sr {\n\n// Every text of the program by its key, in the reference "
                    "catalogue's order.\n"
                    "enum class TextKey : int {\n";
    for (const Entry& e : ref.entries) h += "    " + e.key + ",\n";
    h += "};\ninline constexpr int kTextKeyCount = " + std::to_string(ref.entries.size()) +
         ";\n\n}  // namespace sr\n";
    Write(outPath, h);
    return 0;
}

// The texts of one language, checked against the reference, as an initialiser.
std::string Table(const Po& ref, const std::map<std::string, const Entry*>& refKeys,
                  const std::string& langPath) {
    const Po lang = ReadPo(langPath);
    if (lang.language.empty()) Fail(langPath, 1, "the header names no Language");
    std::map<std::string, const Entry*> byKey;
    for (const Entry& e : lang.entries) {
        const auto r = refKeys.find(e.key);
        if (r == refKeys.end())
            Fail(langPath, e.line, "key '" + e.key + "' is not in the reference " + ref.path);
        if (!byKey.emplace(e.key, &e).second) Fail(langPath, e.line, "key '" + e.key + "' twice");
        if (e.german != r->second->german)
            Fail(langPath, e.line,
                 "key '" + e.key + "' translates an older German text: '" + e.german + "', now '" +
                     r->second->german + "'");
        if (e.fuzzy) Fail(langPath, e.line, "key '" + e.key + "' is marked fuzzy");
        if (e.text.empty()) Fail(langPath, e.line, "key '" + e.key + "' is not translated");
    }
    std::string cpp = "{\"" + lang.language + "\", {{\n";
    for (const Entry& r : ref.entries) {
        const auto found = byKey.find(r.key);
        if (found == byKey.end())
            Fail(langPath, 0, "key '" + r.key + "' of the reference " + ref.path + " is missing");
        std::string bytes;
        if (!sr::cp437::FromUtf8(found->second->text, bytes))
            Fail(langPath, found->second->line,
                 "key '" + r.key + "': a character without a code page 437 byte");
        cpp += "    {" + Literal(bytes) + ", " + std::to_string(bytes.size()) + "},\n";
    }
    return cpp + "}}}";
}

int Tables(const std::string& refPath, const std::string& function, const std::string& outPath,
           const std::vector<std::string>& langPaths) {
    const Po ref = ReadPo(refPath);
    const auto refKeys = CheckedReference(ref);
    std::string cpp = "// Written by tools/langc from the catalogues of " + refPath +
                      ": do not edit.\n#include \"shell/catalogue.h\"\n\nnamespace sr {\n\n"
                      "namespace {\n";
    std::string list;
    for (std::size_t i = 0; i < langPaths.size(); ++i) {
        const std::string name = "kLanguage" + std::to_string(i);
        cpp += "const Catalogue " + name + " = " + Table(ref, refKeys, langPaths[i]) + ";\n";
        list += "&" + name + ", ";
    }
    cpp += "constexpr const Catalogue* kList[] = {" + list + "};\n}  // namespace\n\n" +
           "std::span<const Catalogue* const> " + function + "() { return kList; }\n\n" +
           "}  // namespace sr\n";
    Write(outPath, cpp);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "keys") return Keys(a[1], a[2]);
    if (a.size() >= 5 && a[0] == "tables")
        return Tables(a[1], a[2], a[3], std::vector<std::string>(a.begin() + 4, a.end()));
    std::cerr << "usage: langc keys REFERENCE.po OUT.h\n"
                 "       langc tables REFERENCE.po FUNCTION OUT.cpp LANGUAGE.po...\n";
    return 2;
}
