/*
 * Sorts tags into the classes that the shape scan's start and end tag rules branch on. Each class
 * is a bit set built at compile time, and the larger ones are unions of smaller ones, so a tag
 * added to a shared group also changes the sets built from it. The functions at the end are plain
 * lookups without state. The text extraction in htmltext.cpp asks closesParagraph() too, so a
 * change to that class also moves line breaks in the text it makes.
 */
#include "common/platform/htmltags.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace common::platform::htmldom_detail {

namespace {

// A set of tags, spelled as the parser's rules list them; the groups that
// several rules name share one spelling.
class TagSet {
public:
    // Tag value 70, for example, sets bit 6 of word 1 (70 / 64 and 70 % 64). Listing a tag twice,
    // or in two joined groups, does no harm, because the bits are or-ed in.
    constexpr TagSet(std::initializer_list<GumboTag> tags) {
        for (const GumboTag t : tags) words_[std::size_t(t) / 64] |= std::uint64_t(1) << (std::size_t(t) % 64);
    }
    // Works on a copy and is constexpr, so the named groups stay as they are and the unions below
    // cost nothing at run time.
    constexpr TagSet operator|(const TagSet& other) const {
        TagSet both = *this;
        for (std::size_t i = 0; i < kWords; ++i) both.words_[i] |= other.words_[i];
        return both;
    }
    // The range test comes first so that a value past the last tag answers false instead of
    // reading beyond the array. GUMBO_TAG_UNKNOWN is listed in no set, so an element with an
    // unrecognised name gets the default treatment everywhere.
    constexpr bool has(GumboTag t) const {
        const auto i = std::size_t(t);
        return i < kTags && ((words_[i / 64] >> (i % 64)) & 1) != 0;
    }

private:
    // One more than GUMBO_TAG_LAST, so that this value has a bit of its own.
    static constexpr std::size_t kTags = std::size_t(GUMBO_TAG_LAST) + 1;
    // Rounded up to whole words: 130 tags would need (130 + 63) / 64 = 3.
    static constexpr std::size_t kWords = (kTags + 63) / 64;
    // Must start zeroed, since the constructor only adds bits.
    std::array<std::uint64_t, kWords> words_{};
};

// Part of the special, paragraph closing and foreign ending sets below, as well as the answer of
// isHeading().
constexpr TagSet kHeadings{GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6};

// The containers whose start tag closes an open <p> and whose end tag closes
// them wherever they are open in scope.
constexpr TagSet kContainers{GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE,  GUMBO_TAG_ASIDE,      GUMBO_TAG_BLOCKQUOTE,
                             GUMBO_TAG_CENTER,  GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,        GUMBO_TAG_DIV,
                             GUMBO_TAG_DL,      GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,
                             GUMBO_TAG_FOOTER,  GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,     GUMBO_TAG_MAIN,
                             GUMBO_TAG_MENU,    GUMBO_TAG_NAV,      GUMBO_TAG_OL,         GUMBO_TAG_SECTION,
                             GUMBO_TAG_SUMMARY, GUMBO_TAG_UL};

// The MathML and SVG elements whose content is parsed as HTML again.
constexpr TagSet kIntegrationPoints{GUMBO_TAG_MI,
                                    GUMBO_TAG_MO,
                                    GUMBO_TAG_MN,
                                    GUMBO_TAG_MS,
                                    GUMBO_TAG_MTEXT,
                                    GUMBO_TAG_ANNOTATION_XML,
                                    GUMBO_TAG_FOREIGNOBJECT,
                                    GUMBO_TAG_DESC};

// ShapeScanner::open() counts these as a node and returns 0 without pushing them, so no end tag is
// awaited. The scan deals with col and isindex before it gets to open(), and turns image into img.
constexpr TagSet kVoid{GUMBO_TAG_AREA,  GUMBO_TAG_BASE,   GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_BR,
                       GUMBO_TAG_COL,   GUMBO_TAG_EMBED,  GUMBO_TAG_FRAME,    GUMBO_TAG_HR,      GUMBO_TAG_IMG,
                       GUMBO_TAG_IMAGE, GUMBO_TAG_INPUT,  GUMBO_TAG_KEYGEN,   GUMBO_TAG_LINK,    GUMBO_TAG_META,
                       GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK,    GUMBO_TAG_WBR,     GUMBO_TAG_ISINDEX};

// These stop the search of an end tag that has no rule of its own: a stray </span> inside a <td>
// cannot reach a span opened outside the cell. The search for an open li, dd or dt stops here too,
// but steps over address, div and p.
constexpr TagSet kSpecial =
    kContainers | kHeadings | kIntegrationPoints |
    TagSet{GUMBO_TAG_APPLET,   GUMBO_TAG_AREA,      GUMBO_TAG_BASE,     GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND,
           GUMBO_TAG_BODY,     GUMBO_TAG_BR,        GUMBO_TAG_BUTTON,   GUMBO_TAG_CAPTION,  GUMBO_TAG_COL,
           GUMBO_TAG_COLGROUP, GUMBO_TAG_MENUITEM,  GUMBO_TAG_DD,       GUMBO_TAG_DT,       GUMBO_TAG_EMBED,
           GUMBO_TAG_FORM,     GUMBO_TAG_FRAME,     GUMBO_TAG_FRAMESET, GUMBO_TAG_HEAD,     GUMBO_TAG_HR,
           GUMBO_TAG_HTML,     GUMBO_TAG_IFRAME,    GUMBO_TAG_IMG,      GUMBO_TAG_INPUT,    GUMBO_TAG_ISINDEX,
           GUMBO_TAG_LI,       GUMBO_TAG_LINK,      GUMBO_TAG_LISTING,  GUMBO_TAG_MARQUEE,  GUMBO_TAG_META,
           GUMBO_TAG_NOEMBED,  GUMBO_TAG_NOFRAMES,  GUMBO_TAG_NOSCRIPT, GUMBO_TAG_OBJECT,   GUMBO_TAG_P,
           GUMBO_TAG_PARAM,    GUMBO_TAG_PLAINTEXT, GUMBO_TAG_PRE,      GUMBO_TAG_SCRIPT,   GUMBO_TAG_SELECT,
           GUMBO_TAG_SOURCE,   GUMBO_TAG_STYLE,     GUMBO_TAG_TABLE,    GUMBO_TAG_TBODY,    GUMBO_TAG_TD,
           GUMBO_TAG_TEMPLATE, GUMBO_TAG_TEXTAREA,  GUMBO_TAG_TFOOT,    GUMBO_TAG_TH,       GUMBO_TAG_THEAD,
           GUMBO_TAG_TITLE,    GUMBO_TAG_TR,        GUMBO_TAG_TRACK,    GUMBO_TAG_WBR,      GUMBO_TAG_XMP};

// A start tag of this set is entered in the list of formatting elements, and its end tag goes to
// adopt() instead of simply popping the stack.
constexpr TagSet kFormatting{GUMBO_TAG_A,      GUMBO_TAG_B,      GUMBO_TAG_BIG,  GUMBO_TAG_CODE, GUMBO_TAG_EM,
                             GUMBO_TAG_FONT,   GUMBO_TAG_I,      GUMBO_TAG_NOBR, GUMBO_TAG_S,    GUMBO_TAG_SMALL,
                             GUMBO_TAG_STRIKE, GUMBO_TAG_STRONG, GUMBO_TAG_TT,   GUMBO_TAG_U};

// Also built into kScopeBorders, so a tag added here becomes a scope border as well.
constexpr TagSet kMarkers{GUMBO_TAG_APPLET, GUMBO_TAG_CAPTION, GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT,
                          GUMBO_TAG_TD,     GUMBO_TAG_TH,      GUMBO_TAG_TEMPLATE};

// With table in the set, a </div> inside a table does not find a div opened around that table.
constexpr TagSet kScopeBorders = kMarkers | kIntegrationPoints | TagSet{GUMBO_TAG_HTML, GUMBO_TAG_TABLE};

// Feeds three decisions: whether an open <p> is closed, whether formatting elements are left
// unopened (through kNoReconstruction), and whether innerTextOf() puts line breaks around the
// element.
constexpr TagSet kParagraphClosers =
    kContainers | kHeadings | TagSet{GUMBO_TAG_P,         GUMBO_TAG_PRE, GUMBO_TAG_LISTING, GUMBO_TAG_FORM,
                                     GUMBO_TAG_PLAINTEXT, GUMBO_TAG_HR,  GUMBO_TAG_XMP,     GUMBO_TAG_LI,
                                     GUMBO_TAG_DD,        GUMBO_TAG_DT};

// Leaves out table itself, which may open outside any table; rules that mean both, such as the
// template case of startHtml(), test for it separately.
constexpr TagSet kTableParts{GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_COL, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD,
                             GUMBO_TAG_TFOOT,   GUMBO_TAG_TR,       GUMBO_TAG_TD,  GUMBO_TAG_TH};

// In "<p><b>x</p><div>y" the div opens without a new b around it; the b is reopened inside the
// div, when the text "y" arrives.
constexpr TagSet kNoReconstruction =
    kParagraphClosers | kTableParts |
    TagSet{GUMBO_TAG_TABLE,    GUMBO_TAG_HTML,     GUMBO_TAG_HEAD,  GUMBO_TAG_BODY,   GUMBO_TAG_FRAMESET,
           GUMBO_TAG_TEMPLATE, GUMBO_TAG_TEXTAREA, GUMBO_TAG_TITLE, GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE,
           GUMBO_TAG_BASE,     GUMBO_TAG_LINK,     GUMBO_TAG_META,  GUMBO_TAG_RB,     GUMBO_TAG_RP,
           GUMBO_TAG_RT,       GUMBO_TAG_RTC};

// Plaintext is missing because no end tag ends it: startHtml() moves to the end of the input for
// it. Noscript is missing too, so its content is scanned as markup.
constexpr TagSet kRawText{GUMBO_TAG_SCRIPT,  GUMBO_TAG_STYLE,    GUMBO_TAG_XMP,      GUMBO_TAG_IFRAME,
                          GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES, GUMBO_TAG_TEXTAREA, GUMBO_TAG_TITLE};

// Font cannot be listed, since its name alone does not decide; startTag() checks fontAttribute_
// beside this set.
constexpr TagSet kForeignEnders =
    kHeadings | TagSet{GUMBO_TAG_B,      GUMBO_TAG_BIG,  GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_BODY,    GUMBO_TAG_BR,
                       GUMBO_TAG_CENTER, GUMBO_TAG_CODE, GUMBO_TAG_DD,         GUMBO_TAG_DIV,     GUMBO_TAG_DL,
                       GUMBO_TAG_DT,     GUMBO_TAG_EM,   GUMBO_TAG_EMBED,      GUMBO_TAG_HEAD,    GUMBO_TAG_HR,
                       GUMBO_TAG_I,      GUMBO_TAG_IMG,  GUMBO_TAG_LI,         GUMBO_TAG_LISTING, GUMBO_TAG_MENU,
                       GUMBO_TAG_META,   GUMBO_TAG_NOBR, GUMBO_TAG_OL,         GUMBO_TAG_P,       GUMBO_TAG_PRE,
                       GUMBO_TAG_RUBY,   GUMBO_TAG_S,    GUMBO_TAG_SMALL,      GUMBO_TAG_SPAN,    GUMBO_TAG_STRONG,
                       GUMBO_TAG_STRIKE, GUMBO_TAG_SUB,  GUMBO_TAG_SUP,        GUMBO_TAG_TABLE,   GUMBO_TAG_TT,
                       GUMBO_TAG_U,      GUMBO_TAG_UL,   GUMBO_TAG_VAR};

// Headings, p, li, form, select and the table parts are absent because endTag() settles them
// earlier with rules of their own; li, for one, also treats ol and ul as borders.
constexpr TagSet kScopeEnders =
    kContainers | TagSet{GUMBO_TAG_BUTTON, GUMBO_TAG_LISTING, GUMBO_TAG_PRE,     GUMBO_TAG_DD,
                         GUMBO_TAG_DT,     GUMBO_TAG_APPLET,  GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT};

}  // namespace

bool isVoidTag(GumboTag t) { return kVoid.has(t); }

bool isSpecialTag(GumboTag t) { return kSpecial.has(t); }

bool isFormattingTag(GumboTag t) { return kFormatting.has(t); }

bool insertsMarker(GumboTag t) { return kMarkers.has(t); }

bool bordersScope(GumboTag t) { return kScopeBorders.has(t); }

bool closesParagraph(GumboTag t) { return kParagraphClosers.has(t); }

bool isTablePart(GumboTag t) { return kTableParts.has(t); }

bool skipsReconstruction(GumboTag t) { return kNoReconstruction.has(t); }

bool holdsRawText(GumboTag t) { return kRawText.has(t); }

bool leavesForeignContent(GumboTag t) { return kForeignEnders.has(t); }

// False does not mean that the end tag is ignored: endTag() then looks for the nearest open
// element of that name, up to the first special one.
bool endsInScope(GumboTag t) { return kScopeEnders.has(t); }

bool isHeading(GumboTag t) { return kHeadings.has(t); }

}  // namespace common::platform::htmldom_detail
