// TQuorvel's window: its About text, its tab stops and its palette bitmap.
#include "component/TQuorvel.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QListView>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The leftmost column of a row where anything is drawn over the row's background.
int FirstInkColumn(const QImage& image, const QRect& row)
{
    const QRgb background = image.pixel(row.right(), row.center().y());
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

// How far the text of a row "\tW" starts to the right of the text of a row "W".
int TabAdvance(TListBox& listBox)
{
    listBox.SetBounds(0, 0, 300, 100);
    listBox.Items().Add("W");
    listBox.Items().Add("\tW");
    auto& view = static_cast<QListView&>(*listBox.Handle());
    const QImage image = view.grab().toImage();
    const auto row = [&](int index) {
        return view.visualRect(view.model()->index(index, 0)).translated(view.viewport()->pos());
    };
    return FirstInkColumn(image, row(1)) - FirstInkColumn(image, row(0));
}

} // namespace

TEST(TQuorvel, AboutIsTheVersionAgainWheneverTheWindowIsCreated)
{
    TQuorvel quorvel(nullptr);
    EXPECT_EQ(quorvel.About(), 0.99);
    quorvel.SetAbout(1.5);
    EXPECT_EQ(quorvel.About(), 1.5);

    quorvel.Handle();
    EXPECT_EQ(quorvel.About(), 0.99);

    quorvel.SetAbout(2.5);
    quorvel.SetSorted(true);
    EXPECT_EQ(quorvel.About(), 0.99);

    // Sorting switches the system's sorting off, which re-creates the window.
    quorvel.SetAbout(3.5);
    quorvel.SetOnCompare({});
    EXPECT_EQ(quorvel.About(), 0.99);

    // With the system's sorting already off, a sort re-creates nothing.
    quorvel.SetAbout(4.5);
    quorvel.SetOnCompare({});
    EXPECT_EQ(quorvel.About(), 4.5);
}

TEST(TQuorvel, ExpandsTabsToStopsEveryEightAverageCharacterWidths)
{
    TQuorvel quorvel(nullptr);
    const QFontMetrics metrics(quorvel.Handle()->font());
    EXPECT_NEAR(TabAdvance(quorvel), 8 * metrics.averageCharWidth(), 1);

    // The plain list box does not expand them.
    TListBox listBox(nullptr);
    EXPECT_NEAR(TabAdvance(listBox), metrics.horizontalAdvance(QLatin1Char(' ')), 1);
}

TEST(TQuorvel, ComesWithA24By24SixteenColourBitmapNamedTQUORVEL)
{
    Q_INIT_RESOURCE(component);
    QFile file(":/component/TQUORVEL");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 30);
    EXPECT_TRUE(bytes.startsWith("BM"));
    const int bitsPerPixel = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
    EXPECT_EQ(bitsPerPixel, 4);

    const QImage image = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(image.size(), QSize(24, 24));
    EXPECT_EQ(image.colorCount(), 16);
}
