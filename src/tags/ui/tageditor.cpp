#include "tags/ui/tageditor.h"

namespace zirbel {

TagEditor::TagEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
}

} // namespace zirbel
