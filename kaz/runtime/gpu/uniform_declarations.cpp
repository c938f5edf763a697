/*
 * Lists the uniforms that a shader source declares, without compiling it. Comments are stripped,
 * the rest is split into tokens, and each "uniform" token is followed to its semicolon to collect
 * a type and one or more names. Preprocessor lines are dropped and not evaluated, so declarations
 * in every branch of a conditional are listed.
 */
#include <kaz/runtime/gpu/uniform_declarations.h>

#include <cctype>

namespace rt::gpu_detail {
namespace {

std::string strip_comments(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            // The newline is put back so that tokenize still sees where the next line starts.
            out += '\n';
        } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) ++i;
            // Steps onto the closing slash, which the loop's own increment then passes. The space
            // put out next keeps the words on both sides apart.
            ++i;
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

bool is_ident(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Identifiers and single punctuation characters; preprocessor lines are dropped.
std::vector<std::string> tokenize(const std::string& s) {
    std::vector<std::string> tokens;
    // True until a line's first token; spaces do not clear it, so an indented # still starts a
    // preprocessor line.
    bool line_start = true;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') {
            line_start = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' && line_start) {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (is_ident(c)) {
            std::size_t j = i;
            while (j < s.size() && is_ident(s[j])) ++j;
            tokens.emplace_back(s.substr(i, j - i));
            i = j;
            line_start = false;
        } else {
            tokens.emplace_back(1, c);
            ++i;
            line_start = false;
        }
    }
    return tokens;
}

bool is_qualifier(const std::string& t) {
    return t == "lowp" || t == "mediump" || t == "highp" || t == "const" || t == "flat" || t == "smooth" ||
           t == "noperspective" || t == "precise" || t == "invariant";
}

}  // namespace

std::vector<UniformDeclaration> parse_uniform_declarations(std::string_view source) {
    const std::vector<std::string> tokens = tokenize(strip_comments(source));
    std::vector<UniformDeclaration> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "uniform") continue;
        std::size_t j = i + 1;
        while (j < tokens.size() && is_qualifier(tokens[j])) ++j;
        // Needs a type and at least one token after it.
        if (j + 1 >= tokens.size() || !is_ident(tokens[j][0])) continue;
        const std::string type = tokens[j++];
        // The members of a block do not follow the word "uniform" themselves, so they are not
        // listed.
        if (tokens[j] == "{") continue;  // a uniform block
        // name [ ... ] , name ... ;
        while (j < tokens.size() && tokens[j] != ";") {
            // For "uniform vec3 a[2], b;" this adds vec3 a, then vec3 b; the array size is not
            // kept.
            if (is_ident(tokens[j][0])) out.push_back({type, tokens[j]});
            ++j;
            int depth = 0;
            // Skips array sizes and initialisers up to the next name. Commas inside brackets do
            // not end it: in "p = vec2(0, 1), q" the first comma is at depth 1, the second at 0.
            while (j < tokens.size() && tokens[j] != ";" && (depth > 0 || tokens[j] != ",")) {
                if (tokens[j] == "[" || tokens[j] == "(") ++depth;
                if (tokens[j] == "]" || tokens[j] == ")") --depth;
                ++j;
            }
            if (j < tokens.size() && tokens[j] == ",") ++j;
        }
        // Resumes after the semicolon, or ends the scan if the source ran out first.
        i = j;
    }
    return out;
}

}  // namespace rt::gpu_detail
