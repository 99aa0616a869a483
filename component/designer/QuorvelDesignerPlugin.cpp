/*
 * Answers Qt Designer's queries about the list box with fixed values and makes a new widget on
 * each createWidget call; the plugin keeps no state, so the calls may come in any order.
 */
#include "component/designer/QuorvelDesignerPlugin.h"

#include "component/widget/QuorvelListBox.h"

#include <QIcon>
#include <QPixmap>

QuorvelDesignerPlugin::QuorvelDesignerPlugin(QObject* parent) : QObject(parent) {}

QString QuorvelDesignerPlugin::name() const
{
    // Must be the widget's exact class name, the same as the class attribute in domXml.
    return QStringLiteral("QuorvelListBox");
}

QString QuorvelDesignerPlugin::group() const
{
    return QStringLiteral("Item Widgets (Item-Based)");
}

QString QuorvelDesignerPlugin::toolTip() const
{
    return QStringLiteral("A list box that sorts its items by a comparison set in code");
}

QString QuorvelDesignerPlugin::whatsThis() const
{
    return QStringLiteral("A list box whose items are sorted again whenever a comparison is assigned to it "
                          "(setComparison); without one, by the user's locale.");
}

QString QuorvelDesignerPlugin::includeFile() const
{
    // uic writes this path into the code it generates, so it must resolve on the include path of
    // the program using the form, unlike the in-tree path included above.
    return QStringLiteral("quorvel/QuorvelListBox.h");
}

// The control's own palette image, 24 x 24 pixels.
QIcon QuorvelDesignerPlugin::icon() const
{
    return QIcon(QPixmap(QStringLiteral(":/component/TQUORVEL")));
}

bool QuorvelDesignerPlugin::isContainer() const
{
    // With false, Designer does not let other widgets be dropped into the list box.
    return false;
}

QWidget* QuorvelDesignerPlugin::createWidget(QWidget* parent)
{
    // The parent, when given, owns the widget and deletes it.
    return new QuorvelListBox(parent);
}

QString QuorvelDesignerPlugin::domXml() const
{
    // A newly dropped list box starts 200 wide and 150 high.
    return QStringLiteral(R"(<ui language="c++">
 <widget class="QuorvelListBox" name="quorvelListBox">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>200</width><height>150</height></rect>
  </property>
 </widget>
</ui>
)");
}
