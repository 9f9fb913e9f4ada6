// virevurctl skin check|render: the skin part of the doctor on any folder, and a page of the
// window drawn offscreen, for people who make skins.
#include "tools/virevurctl/SkinCheck.h"

#include "platform/Unicode.h"
#include "tools/virevurctl/Verbs.h"

namespace virevur::ctl
{

int runSkinCheck(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 1)
        return usageError(context, "skin check");
    const std::filesystem::path dir = pathFromUtf8(arguments[0]);
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return failure(context, "no skin folder at " + utf8FromPath(dir));
    const SkinReport report = checkSkinFolder(dir, context.services.pictureSize);
    for (const std::string& problem : report.problems)
        context.out << problem << '\n';
    if (!report.picturesMeasured)
        context.err << "virevurctl: note: picture sizes not checked (built without Qt)\n";
    if (!report.problems.empty())
        return failure(context, std::to_string(report.problems.size()) + " problems in " +
                                    utf8FromPath(dir));
    context.out << utf8FromPath(dir) << " is complete\n";
    return kExitSuccess;
}

int runSkinRender(const std::vector<std::string>& arguments, const Context& context)
{
    if (!context.services.renderSkin)
        return failure(context, "skin render needs the window's painters; this virevurctl is "
                                "built without Qt");
    return context.services.renderSkin(arguments, context);
}

} // namespace virevur::ctl
