#pragma once

// Finds the string literals of a C++ source that read as words for a person, so that a test
// can insist that every such text comes from the language files. It reads the source as the
// compiler's first phases do: comments, character literals (a '"' among them), digit
// separators, raw strings and the prefixes u8/u/U/L are all told apart from real strings,
// and literals written next to each other count as the one literal they become.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace literal_scan {

struct Literal {
    int line = 0;         // of its first piece
    std::string spelling; // the pieces' text between their quotes, joined, as written
    std::string bytes;    // the same with the escapes decoded
    bool inLog = false;   // part of a statement that writes to the error output
};

namespace detail {

enum class Kind { Word, String, Boundary, Other };

struct Token {
    Kind kind;
    std::string text; // a word's name, or one punctuation character
    Literal literal;  // for a string
};

inline bool isWordStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

inline bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

inline void appendUtf8(std::string &out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// The bytes an ordinary literal's text stands for: \x and octal escapes give their byte,
// \u and \U their letter in UTF-8.
inline std::string decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': { // as many hex digits as follow
            std::size_t end = i + 1;
            while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
                ++end;
            const std::size_t from = end - std::min<std::size_t>(end - i - 1, 2);
            out += static_cast<char>(end > i + 1 ? std::stoul(std::string(text.substr(from, end - from)), nullptr, 16) : 0);
            i = end - 1;
            break;
        }
        case 'u':
        case 'U': {
            const std::size_t length = c == 'u' ? 4 : 8;
            const std::string digits(text.substr(i + 1, length));
            appendUtf8(out, digits.empty() ? 0 : std::stoul(digits, nullptr, 16));
            i += digits.size();
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                std::size_t end = i;
                while (end < text.size() && end - i < 3 && text[end] >= '0' && text[end] <= '7')
                    ++end;
                out += static_cast<char>(std::stoul(std::string(text.substr(i, end - i)), nullptr, 8) & 0xff);
                i = end - 1;
            } else {
                out += c; // \" \' \\ \?
            }
        }
    }
    return out;
}

// Splits a source into the tokens that matter here: words, strings (adjacent pieces joined),
// statement boundaries (";", "{", "}" and the end of a preprocessor line) and the rest.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view source) : s_(source) {}

    std::vector<Token> run()
    {
        bool lineStart = true;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                if (inDirective_) {
                    boundary();
                    inDirective_ = false;
                }
                ++line_;
                ++i_;
                lineStart = true;
                continue;
            }
            if (c == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') { // a line splice
                i_ += 2;
                ++line_;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                continue;
            }
            if (s_.compare(i_, 2, "//") == 0) {
                lineComment();
                continue;
            }
            if (s_.compare(i_, 2, "/*") == 0) {
                blockComment();
                continue;
            }
            if (c == '#' && lineStart) {
                directive();
                lineStart = false;
                continue;
            }
            lineStart = false;
            if (isWordStart(c)) {
                word();
            } else if (std::isdigit(static_cast<unsigned char>(c))
                       || (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
                number();
            } else if (c == '"') {
                ordinaryString();
            } else if (c == '\'') {
                characterLiteral();
            } else {
                if (c == ';' || c == '{' || c == '}')
                    boundary();
                else
                    push(Kind::Other, std::string(1, c));
                ++i_;
            }
        }
        return std::move(tokens_);
    }

private:
    void push(Kind kind, std::string text)
    {
        tokens_.push_back(Token{kind, std::move(text), {}});
    }

    void boundary() { push(Kind::Boundary, {}); }

    // A piece of a string: joined to the string just before it when nothing but blanks
    // and comments stand between them.
    void piece(int line, std::string_view spelling, std::string bytes)
    {
        if (!tokens_.empty() && tokens_.back().kind == Kind::String) {
            tokens_.back().literal.spelling += spelling;
            tokens_.back().literal.bytes += bytes;
            return;
        }
        Token token{Kind::String, {}, {}};
        token.literal.line = line;
        token.literal.spelling = std::string(spelling);
        token.literal.bytes = std::move(bytes);
        tokens_.push_back(std::move(token));
    }

    void lineComment()
    {
        while (i_ < s_.size() && s_[i_] != '\n') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') {
                ++line_;
                ++i_;
            }
            ++i_;
        }
    }

    void blockComment()
    {
        const std::size_t end = s_.find("*/", i_ + 2);
        const std::size_t stop = end == std::string_view::npos ? s_.size() : end + 2;
        for (std::size_t k = i_; k < stop; ++k)
            line_ += s_[k] == '\n';
        i_ = stop;
    }

    // "#include" names a file, not a text; any other directive is read as a statement of its own.
    void directive()
    {
        std::size_t k = i_ + 1;
        while (k < s_.size() && (s_[k] == ' ' || s_[k] == '\t'))
            ++k;
        if (s_.compare(k, 7, "include") == 0) {
            while (i_ < s_.size() && s_[i_] != '\n') {
                if (s_.compare(i_, 2, "/*") == 0) {
                    blockComment();
                    continue;
                }
                ++i_;
            }
            return;
        }
        boundary();
        inDirective_ = true;
        ++i_;
    }

    void word()
    {
        std::size_t end = i_;
        while (end < s_.size() && isWordChar(s_[end]))
            ++end;
        const std::string name(s_.substr(i_, end - i_));
        i_ = end;
        const bool quoteFollows = i_ < s_.size() && s_[i_] == '"';
        const bool apostropheFollows = i_ < s_.size() && s_[i_] == '\'';
        if (quoteFollows && (name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR")) {
            rawString();
            return;
        }
        if (quoteFollows && (name == "u8" || name == "u" || name == "U" || name == "L")) {
            ordinaryString();
            return;
        }
        if (apostropheFollows && (name == "u8" || name == "u" || name == "U" || name == "L")) {
            characterLiteral();
            return;
        }
        push(Kind::Word, name);
    }

    // Digits, letters, dots, signs after an exponent and digit separators ("1'000").
    void number()
    {
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if ((c == '+' || c == '-') && std::strchr("eEpP", s_[i_ - 1]) != nullptr) {
                ++i_;
            } else if (isWordChar(c) || c == '.') {
                ++i_;
            } else if (c == '\'' && i_ + 1 < s_.size() && isWordChar(s_[i_ + 1])) {
                i_ += 2;
            } else {
                break;
            }
        }
        push(Kind::Other, "0");
    }

    // A suffix of a user-defined literal: "..."_s, "..."_L1.
    void suffix()
    {
        while (i_ < s_.size() && isWordChar(s_[i_]))
            ++i_;
    }

    void ordinaryString()
    {
        const int line = line_;
        const std::size_t start = ++i_;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                line_ += s_[i_ + 1] == '\n';
                ++i_;
            }
            ++i_;
        }
        const std::string_view text = s_.substr(start, i_ - start);
        if (i_ < s_.size() && s_[i_] == '"')
            ++i_;
        suffix();
        piece(line, text, decoded(text));
    }

    void rawString()
    {
        const int line = line_;
        const std::size_t open = s_.find('(', i_);
        const std::string closing = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
        const std::size_t start = open + 1;
        std::size_t end = s_.find(closing, start);
        if (end == std::string_view::npos)
            end = s_.size();
        const std::string_view text = s_.substr(start, end - start);
        for (const char c : text)
            line_ += c == '\n';
        i_ = std::min(s_.size(), end + closing.size());
        suffix();
        piece(line, text, std::string(text));
    }

    void characterLiteral()
    {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size())
                ++i_;
            ++i_;
        }
        if (i_ < s_.size() && s_[i_] == '\'')
            ++i_;
        suffix();
        push(Kind::Other, "'");
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    bool inDirective_ = false;
    std::vector<Token> tokens_;
};

// Whether tokens[k] starts a write to the error output: a Qt log function, std::cerr or
// std::clog, or fprintf to stderr.
inline bool startsLog(const std::vector<Token> &tokens, std::size_t k)
{
    if (tokens[k].kind != Kind::Word)
        return false;
    const std::string &name = tokens[k].text;
    if (name == "qDebug" || name == "qInfo" || name == "qWarning" || name == "qCritical" || name == "qFatal"
        || name == "cerr" || name == "clog")
        return true;
    return name == "fprintf" && k + 2 < tokens.size() && tokens[k + 1].text == "("
           && tokens[k + 2].kind == Kind::Word && tokens[k + 2].text == "stderr";
}

} // namespace detail

// Every string literal of a source, in order, each marked whether a log call comes before it
// in its own statement.
inline std::vector<Literal> stringLiterals(std::string_view source)
{
    const std::vector<detail::Token> tokens = detail::Tokenizer(source).run();
    std::vector<Literal> literals;
    bool logSeen = false; // since the last statement boundary
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const detail::Token &token = tokens[k];
        if (token.kind == detail::Kind::Boundary) {
            logSeen = false;
        } else if (detail::startsLog(tokens, k)) {
            logSeen = true;
        } else if (token.kind == detail::Kind::String) {
            literals.push_back(token.literal);
            literals.back().inLog = logSeen;
        }
    }
    return literals;
}

namespace detail {

inline bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A word as a person writes it: letters, perhaps joined by a hyphen or an apostrophe
// ("Add-on", "Pop-up"), standing free: at the start, after a blank or after an opening
// bracket, quote or "=", and not glued to what follows but by punctuation ("map,", "Fout:").
// Not a word: a part of a name, a path or an option ("jpeg" in "image/jpeg", "o" in "-o").
struct Word {
    std::size_t begin;
    std::size_t end;
    bool freeAfter; // followed by the end, a blank or punctuation that closes
};

inline std::vector<Word> freeWords(std::string_view text)
{
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size()
               && (isLetter(text[i])
                   || ((text[i] == '-' || text[i] == '\'') && i + 1 < text.size() && isLetter(text[i + 1]))))
            ++i;
        const char before = begin == 0 ? ' ' : text[begin - 1];
        const bool freeBefore = isBlank(before) || std::strchr("(\"'[=<", before) != nullptr;
        std::size_t after = i;
        while (after < text.size() && std::strchr(".,;:!?)\"']>", text[after]) != nullptr)
            ++after;
        const bool freeAfter = after == text.size() || isBlank(text[after]);
        const bool glued = i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '_');
        if (freeBefore && !glued)
            words.push_back(Word{begin, i, freeAfter});
    }
    return words;
}

// The punctuation that ends a sentence or announces one, closing brackets and quotes after
// it left off.
inline bool endsSentence(std::string_view ending)
{
    while (!ending.empty() && std::strchr(")\"']", ending.back()) != nullptr)
        ending.remove_suffix(1);
    return ending == "." || ending == "!" || ending == "?" || ending == ":" || ending == "..." || ending == "?!";
}

} // namespace detail

// Whether a literal's bytes read as words for a person: two words one after the other with
// only blanks between them ("Niet gewisseld", "Tolvan Add-on Mail"), or a word of two or more
// letters ended by a full stop, a question or exclamation mark or a colon ("Klaar.", "Fout:").
inline bool readsAsLanguage(std::string_view bytes)
{
    const std::vector<detail::Word> words = detail::freeWords(bytes);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const detail::Word &word = words[k];
        if (!word.freeAfter)
            continue;
        std::size_t next = word.end;
        while (next < bytes.size() && !detail::isBlank(bytes[next]))
            ++next;
        const std::string_view punctuation = bytes.substr(word.end, next - word.end);
        if (word.end - word.begin >= 2 && detail::endsSentence(punctuation))
            return true;
        const std::size_t blanks = next;
        while (next < bytes.size() && detail::isBlank(bytes[next]))
            ++next;
        if (next == blanks)
            continue;
        while (next < bytes.size() && std::strchr("(\"'[", bytes[next]) != nullptr)
            ++next; // an opening bracket or quote before the next word
        if (k + 1 < words.size() && words[k + 1].begin == next && words[k + 1].freeAfter)
            return true;
    }
    return false;
}

// The literals of a source that read as words and are not part of a log statement.
inline std::vector<Literal> userTexts(std::string_view source)
{
    std::vector<Literal> found;
    for (Literal &literal : stringLiterals(source))
        if (!literal.inLog && readsAsLanguage(literal.bytes))
            found.push_back(std::move(literal));
    return found;
}

} // namespace literal_scan
