#pragma once
// The sorting list box in Qt Designer: the palette entry (the control's TQUORVEL image), the
// widget a form gets, and what a .ui file and uic need to know of it. Its properties, items,
// sorted, itemHeight and about, show in the property editor as the widget declares them; a
// comparison is set in code only.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class QuorvelDesignerPlugin final : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit QuorvelDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    QString domXml() const override;
};
