/*
 * Reads XML text in one forward pass, either to collect a saved state's entries or just to judge
 * whether a document may go to JUCE's reader. readAs first checks the encoding, then a Reader
 * moves the index `at` through prolog, elements and trailing matter. The first refusal is kept in
 * a string that is also the success flag: while it is empty, reading goes on. Element nesting is
 * held in an explicit stack, so deep input does not deepen the call stack.
 */
#include "StateText.h"

#include "StateNumber.h"

#include <algorithm>
#include <cstdint>

namespace qlk::state
{
namespace
{
bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isAsciiLetter (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
bool isNonAscii (char c) noexcept { return (static_cast<unsigned char> (c) & 0x80) != 0; }
// A byte of a non-ASCII character is accepted in a name without looking up which character it
// belongs to.
bool startsName (char c) noexcept { return isAsciiLetter (c) || c == '_' || c == ':' || isNonAscii (c); }
bool continuesName (char c) noexcept { return startsName (c) || isDigit (c) || c == '-' || c == '.'; }

// The longest reference name read: "#x10FFFF" with a few leading zeros to spare.
constexpr std::size_t kLongestReference = 16;

// Expects a code point that isXmlCharacter has accepted. The lead byte tells the length and each
// later byte carries six bits: U+20AC becomes E2 82 AC.
void appendUtf8 (std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80)
        out += static_cast<char> (codePoint);
    else if (codePoint < 0x800)
    {
        out += static_cast<char> (0xC0 | (codePoint >> 6));
        out += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char> (0xE0 | (codePoint >> 12));
        out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char> (0xF0 | (codePoint >> 18));
        out += static_cast<char> (0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
}

// A character XML allows (the text is UTF-8 already, so only what a reference names needs this).
bool isXmlCharacter (std::uint32_t c) noexcept
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The one pass over the text. Each step either moves on or sets `refusal`; nothing is read twice.
class Reader
{
public:
    // A reader of a state keeps its entries and holds their values to being numbers; a check of
    // another document only reads it through.
    enum class Kind
    {
        state,
        anyDocument
    };

    // Keeps a view, not a copy, so the text must outlive the reader. It must also have passed
    // isWellFormedUtf8WithoutNul.
    Reader (std::string_view textToRead, Kind kindOfText) : text (textToRead), kind (kindOfText) {}

    StateReading read()
    {
        StateDocument document;
        if (startsWith ("\xEF\xBB\xBF"))
            at += 3;
        skipMiscellany();
        // An empty text, or one of nothing but space and comments, ends here.
        if (ok() && ! startsWith ("<"))
            refuse ("holds no XML element");
        if (ok())
            readElements (document);
        skipMiscellany();
        // One root is allowed: "<a/><b/>" stops here at the second element.
        if (ok() && at < text.size())
            refuse ("is not well-formed XML: it has more after its root element");
        if (! ok())
            return { std::nullopt, refusal };
        return { std::move (document), {} };
    }

private:
    bool ok() const noexcept { return refusal.empty(); }
    void refuse (std::string why)
    {
        // The first reason is kept, so a caller that refuses again after a failed readName does
        // not hide the more exact message.
        if (ok())
            refusal = std::move (why);
    }
    void refuseMalformed (const char* what) { refuse (std::string ("is not well-formed XML: ") + what); }

    // substr throws when `at` lies beyond the end, and this method is noexcept, so each advance
    // must leave `at` no greater than text.size().
    bool startsWith (std::string_view prefix) const noexcept { return text.substr (at, prefix.size()) == prefix; }
    void skipSpace() noexcept
    {
        while (at < text.size() && isSpace (text[at]))
            ++at;
    }

    // Moves past `terminator`, or refuses when the text ends first.
    void skipPast (std::string_view terminator, const char* unclosed)
    {
        const auto end = text.find (terminator, at);
        // On refusal `at` stays where it was; callers notice through ok().
        if (end == std::string_view::npos)
            return refuseMalformed (unclosed);
        at = end + terminator.size();
    }

    // Before and after the root: space, comments and processing instructions (the XML declaration
    // among them). A document type declaration is where entities would be defined: never in a state.
    void skipMiscellany()
    {
        while (ok())
        {
            skipSpace();
            if (startsWith ("<!--"))
                skipPast ("-->", "a comment is not closed");
            else if (startsWith ("<?"))
                skipPast ("?>", "a processing instruction is not closed");
            else if (startsWith ("<!"))
                refuse ("declares a document type, which a saved state never has");
            else
                return;
        }
    }

    std::string_view readName()
    {
        // The result is a view into the text and is empty when the name was refused, so callers
        // check ok() before relying on it.
        const auto start = at;
        if (at < text.size() && startsName (text[at]))
            while (++at < text.size() && continuesName (text[at]))
            {}
        if (at == start)
            refuseMalformed ("a name is missing");
        return text.substr (start, at - start);
    }

    // A reference after its '&': one of the five predefined entities or a character reference,
    // appended to `out` when there is one.
    void readReference (std::string* out)
    {
        // The search window bounds the work for a stray '&'. It is one longer than the name limit,
        // so that the ';' after a name of 16 characters is still found.
        const auto length = text.substr (at, kLongestReference + 1).find (';');
        if (length == std::string_view::npos)
            return refuse ("holds an '&' that starts no reference");
        const auto name = text.substr (at, length);
        at += length + 1;

        static constexpr std::pair<std::string_view, char> predefined[] = {
            { "lt", '<' }, { "gt", '>' }, { "amp", '&' }, { "quot", '"' }, { "apos", '\'' }
        };
        for (const auto& [entity, character] : predefined)
            if (name == entity)
            {
                // A null `out` means the reference is checked but its character is dropped.
                if (out != nullptr)
                    *out += character;
                return;
            }

        // The length test also guards the look at name[1] below. Entities beyond the five are
        // refused rather than expanded, so the decoded text never grows longer than its source.
        if (name.size() < 2 || name[0] != '#')
            return refuse ("refers to an entity it does not define");
        const bool hex = name[1] == 'x';
        const auto digits = name.substr (hex ? 2 : 1);
        std::uint32_t codePoint = 0;
        for (const char c : digits)
        {
            const int digit = isDigit (c)                   ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            // The bound is tested before multiplying, so the product fits in 32 bits. A last digit
            // can still carry the value past 0x10FFFF, which isXmlCharacter catches. For "#x41"
            // the steps are 4, then 4 * 16 + 1 = 65, the letter 'A'.
            if (digit < 0 || codePoint > 0x10FFFF)
                return refuse ("holds a malformed character reference");
            codePoint = codePoint * (hex ? 16u : 10u) + static_cast<std::uint32_t> (digit);
        }
        // "&#x;" arrives here with no digits. "&#0;" is refused too, which keeps a NUL out of
        // decoded values.
        if (digits.empty() || ! isXmlCharacter (codePoint))
            return refuse ("holds a character reference to no XML character");
        if (out != nullptr)
            appendUtf8 (*out, codePoint);
    }

    // A quoted attribute value, decoded into `out` when it is wanted.
    void readAttributeValue (std::string* out)
    {
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return refuseMalformed ("an attribute value is not quoted");
        // The value ends at the same kind of quote that opened it; the other kind is ordinary text
        // inside.
        const auto close = text.find (text[at], at + 1);
        if (close == std::string_view::npos)
            return refuseMalformed ("an attribute value is not closed");
        ++at;
        while (ok())
        {
            // Cutting the view at `close` keeps the search inside the value. When neither
            // character is found, npos is the larger number and min picks `close`.
            const auto stop = std::min (text.substr (0, close).find_first_of ("&<", at), close);
            if (out != nullptr)
                out->append (text.substr (at, stop - at));
            at = stop;
            if (at == close)
            {
                ++at;
                return;
            }
            if (text[at] == '<')
                return refuseMalformed ("an attribute value holds '<'");
            ++at;
            readReference (out);
            if (at > close)
                refuse ("holds an '&' that starts no reference");
        }
    }

    // Attributes up to the tag's end. Only a child of the root keeps any: its id and value.
    void readAttributes (std::size_t depth, StateDocument& document, bool& isEmptyElement)
    {
        // Optionals tell a missing attribute from an empty one.
        std::optional<std::string> id, valueText;
        while (ok())
        {
            const auto before = at;
            skipSpace();
            if (startsWith ("/>") || startsWith (">"))
            {
                isEmptyElement = text[at] == '/';
                at += isEmptyElement ? 2 : 1;
                break;
            }
            // Catches attributes that touch, as in a="1"b="2", and a text that ends right after a
            // name or value. Since the tag's end was tested first, "<a/>" needs no space.
            if (at == before)
                return refuseMalformed ("attributes are not separated by space");
            const auto name = readName();
            skipSpace();
            if (! ok() || ! startsWith ("="))
                return refuseMalformed ("an attribute has no value");
            ++at;
            skipSpace();

            // Depth 1 is the root and 2 its children. Attributes elsewhere go through the same
            // syntax checks without being stored.
            const bool keeps = kind == Kind::state && depth == 2;
            std::optional<std::string>* kept = ! keeps           ? nullptr
                                               : name == "id"    ? &id
                                               : name == "value" ? &valueText
                                                                 : nullptr;
            if (kept != nullptr && kept->has_value())
                return refuseMalformed ("an element has the same attribute twice");
            // Marks the attribute as seen before its value is read, so a second one is refused
            // even when the first was empty.
            if (kept != nullptr)
                kept->emplace();
            readAttributeValue (kept != nullptr ? &**kept : nullptr);
        }
        if (! ok() || kind != Kind::state || depth != 2)
            return;

        std::optional<double> value;
        if (valueText.has_value())
        {
            // An empty value is no number and refuses the whole state. A missing value is allowed
            // and leaves the entry without a number.
            value = readStateNumber (*valueText);
            if (! value.has_value())
                return refuse ("is refused: parameter '" + id.value_or ("") + "' has the value '" + *valueText + "'");
        }
        // An element without an id adds no entry, though its value was still checked. Repeated ids
        // stay as separate entries in document order.
        if (id.has_value())
            document.entries.push_back ({ std::move (*id), value });
    }

    // Character data between tags: kept nowhere, but its references must be sound.
    void skipText (std::size_t depth)
    {
        while (ok() && at < text.size() && text[at] != '<')
        {
            if (depth == 0 && ! isSpace (text[at]))
                return refuseMalformed ("it has text outside its root element");
            // Steps past the character first, because readReference expects to start just after
            // the '&'.
            if (text[at++] == '&')
                readReference (nullptr);
        }
    }

    void readElements (StateDocument& document)
    {
        // Holds the names of the elements still open, as views into the text. The loop ends when
        // the stack is empty again; a root such as "<a/>" is never pushed, so one round is enough.
        std::vector<std::string_view> open;
        open.reserve (kMaxStateDepth);
        do
        {
            skipText (open.size());
            if (! ok())
                return;
            if (at >= text.size())
                return refuseMalformed ("it ends before its root element is closed");

            // The order of these tests matters: "<!--" and "<![CDATA[" must be tried before the
            // plain "<!", which would refuse them as declarations.
            if (startsWith ("</"))
            {
                // Also keeps open.back() below from being called on an empty stack.
                if (open.empty())
                    return refuseMalformed ("a closing tag comes first");
                at += 2;
                const auto name = readName();
                skipSpace();
                if (! ok() || ! startsWith (">"))
                    return refuseMalformed ("a closing tag is not closed");
                ++at;
                // Names must match exactly, including case.
                if (name != open.back())
                    return refuseMalformed ("a closing tag does not match its element");
                open.pop_back();
            }
            else if (startsWith ("<!--"))
                skipPast ("-->", "a comment is not closed");
            else if (startsWith ("<![CDATA["))
                skipPast ("]]>", "a CDATA section is not closed");
            else if (startsWith ("<?"))
                skipPast ("?>", "a processing instruction is not closed");
            else if (startsWith ("<!"))
                return refuseMalformed ("a declaration stands inside an element");
            else
            {
                ++at;
                const auto name = readName();
                if (! ok())
                    return;
                // Tested before the attributes are read, so an element one level too deep is
                // refused even when it is empty.
                if (open.size() == kMaxStateDepth)
                    return refuse ("nests elements more than " + std::to_string (kMaxStateDepth) + " deep");
                // The stack is empty here for the root alone, since the loop stops once the root
                // closes.
                if (open.empty())
                    document.rootTag = std::string (name);
                bool isEmptyElement = false;
                // The depth counts this element as well, though it is not on the stack yet.
                readAttributes (open.size() + 1, document, isEmptyElement);
                if (! isEmptyElement)
                    open.push_back (name);
            }
        } while (ok() && ! open.empty());
    }

    std::string_view text;
    Kind kind;
    std::size_t at = 0;
    std::string refusal;
};
} // namespace

bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();)
    {
        // char may be signed, so the byte is made unsigned before its range is compared.
        const auto lead = static_cast<unsigned char> (text[i]);
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Leads 0x80 to 0xC1 and those from 0xF5 up get 0 and are refused: they are continuation
        // bytes, overlong forms or beyond Unicode.
        const std::size_t continuationBytes = lead >= 0xC2 && lead <= 0xDF   ? 1
                                              : lead >= 0xE0 && lead <= 0xEF ? 2
                                              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                             : 0;
        // `i` is below the size, so the subtraction cannot wrap. The test comes before the second
        // byte is read, which keeps a sequence cut off at the end within bounds.
        if (continuationBytes == 0 || text.size() - i - 1 < continuationBytes)
            return false;
        // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
        const auto second = static_cast<unsigned char> (text[i + 1]);
        // E0 80 is refused as overlong, ED A0 as the start of a surrogate, and F4 90 because it
        // would begin U+110000.
        const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < lowest || second > highest)
            return false;
        for (std::size_t k = 2; k <= continuationBytes; ++k)
            if ((static_cast<unsigned char> (text[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + continuationBytes;
    }
    return true;
}

bool StateDocument::hasRootTag (std::string_view tag) const noexcept
{
    const auto lower = [] (char c)
    {
        return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
    };
    // Equal sizes make indexing both strings in one loop valid. Case is ignored for ASCII letters
    // alone, whatever the locale; other bytes must be identical.
    if (rootTag.size() != tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (lower (rootTag[i]) != lower (tag[i]))
            return false;
    return true;
}

namespace
{
StateReading readAs (std::string_view text, Reader::Kind kind)
{
    // This must come before the Reader, which takes bytes from 0x80 up as parts of well-formed
    // characters without checking them.
    if (! isWellFormedUtf8WithoutNul (text))
        return { std::nullopt, "holds text that is not UTF-8, or a NUL byte" };
    return Reader (text, kind).read();
}
} // namespace

StateReading readStateText (std::string_view text) { return readAs (text, Reader::Kind::state); }

std::string whyUnsafeForJucesXmlReader (std::string_view text)
{
    // The document that was read is dropped. An empty string means the text was accepted, and
    // values that are not numbers are no reason to refuse it in this mode.
    return readAs (text, Reader::Kind::anyDocument).refusal;
}
} // namespace qlk::state
