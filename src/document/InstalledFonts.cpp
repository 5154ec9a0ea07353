/*
 * Decides whether a font family can be used by looking in Qt's font list and, only when the name
 * is not there, asking fontconfig for a metric-compatible substitute. The listed names and the
 * requested one both go through cmFont::plainFamilyName, so that like is compared with like.
 */
#include "document/InstalledFonts.h"

#include "document/CmFont.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace {
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool isListed(const QString& family) {
    const QStringList installedFamilies = InstalledFonts::families();
    for (const QString& installed : installedFamilies)
        if (installed.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList familiesOf(const FcPattern* pattern) {
    QStringList families;
    FcChar8* name = nullptr;
    // A font can carry several family names, so the index runs until fontconfig has no more. The
    // strings belong to the pattern, hence the copies.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        families.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
    return families;
}

// Fontconfig's alias rules for metric-compatible families (binding "same", as in its
// metric-aliases configuration) add them to the request with a strong binding; the
// generic fallbacks it appends are weakly bound.
bool matchesMetricAlias(const QString& family) {
    Pattern request(FcPatternCreate());
    if (!request)
        return false;
    const QByteArray name = family.toUtf8();
    // This call binds strongly, so the requested name itself also ends up in bound.
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    if (!FcConfigSubstitute(nullptr, request.get(), FcMatchPattern))
        return false;

    QStringList bound;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0;
         FcPatternGetWithBinding(request.get(), FC_FAMILY, i, &value, &binding) == FcResultMatch;
         ++i) {
        if (binding != FcValueBindingWeak && value.type == FcTypeString)
            bound.append(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)));
    }

    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    // FcFontMatch picks the closest font even when nothing really fits, so a result alone proves
    // nothing: its family must be among the bound names. For Arial, Liberation Sans counts if an
    // alias rule bound it; a default sans-serif that is only weakly bound does not.
    Pattern match(FcFontMatch(nullptr, request.get(), &result));
    if (!match || result != FcResultMatch)
        return false;
    for (const QString& matched : familiesOf(match.get()))
        if (bound.contains(matched, Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

namespace InstalledFonts {

QStringList families() {
    QStringList plain;
    const QStringList listed = QFontDatabase::families();
    for (const QString& family : listed) {
        const QString name = cmFont::plainFamilyName(family);
        // Names that are equal once plain, letter case aside, are kept once, where the first
        // stood.
        if (!plain.contains(name, Qt::CaseInsensitive))
            plain.append(name);
    }
    return plain;
}

bool isAvailable(const QString& family) {
    const QString name = cmFont::plainFamilyName(family);
    if (name.isEmpty())
        return false;
    return isListed(name) || matchesMetricAlias(name);
}

} // namespace InstalledFonts
