// The Designer plugin as Qt Designer loads it, by QPluginLoader, and a form that holds the
// widget as QUiLoader loads it: through the plugin alone, as any program that loads forms does.

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Checks the plugin from two sides: its own interface and the properties of a widget it creates,
// then a form file loaded through it. Both tests handle the widget only as a QWidget, and reach
// its class name and properties through the meta-object, so they need no header of the widget.
TEST(QuorvelDesignerPlugin, OffersTheWidgetWithItsPaletteImageAndItsProperties)
{
    QPluginLoader loader(QStringLiteral(QUORVEL_DESIGNER_PLUGIN));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();

    EXPECT_EQ(plugin->name(), QStringLiteral("QuorvelListBox"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("quorvel/QuorvelListBox.h"));
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"QuorvelListBox\"")));
    const QIcon icon = plugin->icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(24, 24)});

    // Created without a parent, so the test owns the widget and the unique_ptr deletes it.
    const std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), "QuorvelListBox");
    const struct {
        const char* name;
        QMetaType::Type type;
    } properties[] = {
        {"items", QMetaType::QStringList},
        {"sorted", QMetaType::Bool},
        {"itemHeight", QMetaType::Int},
        {"about", QMetaType::Double},
    };
    const QMetaObject& meta = *widget->metaObject();
    for (const auto& expected : properties) {
        SCOPED_TRACE(expected.name);
        const int index = meta.indexOfProperty(expected.name);
        // indexOfProperty also searches the base classes and gives -1 for an unknown name. Own
        // properties start at propertyOffset, so this one bound rejects both a missing property
        // and an inherited one.
        ASSERT_GE(index, meta.propertyOffset()) << "a property of the widget's own";
        const QMetaProperty property = meta.property(index);
        EXPECT_EQ(property.metaType().id(), expected.type);
        EXPECT_TRUE(property.isDesignable());
        EXPECT_TRUE(property.isWritable());
        EXPECT_TRUE(property.isStored());
    }
    // With the four found above, an equal count means the widget declares no fifth property that
    // the table lacks.
    EXPECT_EQ(meta.propertyCount() - meta.propertyOffset(), int(std::size(properties)));
}

TEST(QuorvelDesignerPlugin, AFormHoldingTheWidgetLoadsWithItsItemsInItsLayout)
{
    QUiLoader loader;
    // Drops the default search paths, so that the widget can come only from the folder added next.
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(QStringLiteral(QUORVEL_DESIGNER_PLUGIN)).absolutePath());
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("QuorvelListBox")));

    QFile file(QStringLiteral(QUORVEL_TEST_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();

    QWidget* list = form->findChild<QWidget*>(QStringLiteral("quorvel1"));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->metaObject()->className(), "QuorvelListBox");
    EXPECT_EQ(form->layout()->indexOf(list), 0);
    // This order is not alphabetical, so it would come out differently if the list had been sorted
    // while loading.
    EXPECT_EQ(list->property("items").toStringList(),
              QStringList({QStringLiteral("delta"), QStringLiteral("alpha"), QStringLiteral("charlie")}));
    EXPECT_EQ(list->property("itemHeight").toInt(), 20);
    EXPECT_FALSE(list->property("sorted").toBool());
    // Showing makes the list box's window, which sets about to the version, so about is read only
    // afterwards.
    form->show();
    EXPECT_EQ(list->property("about").toDouble(), 0.99);
}
