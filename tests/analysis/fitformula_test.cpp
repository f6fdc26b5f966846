/*
 * Checks the MathML text that the fit models write for their formulas, and the widgets that render
 * them. The expected strings show numbers written to three significant digits with a point as the
 * separator, even under a German default locale. They also show how signs are split into
 * operators, how the Boltzmann and Gaussian terms are laid out, and how the name is escaped.
 * Another test checks that each model is registered as a metatype under its class name. A fixture
 * installs the Qwt MathML engine once, and the widget test renders every formula offscreen,
 * checking font and size hints and saving a picture of each.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <cmath>
#include <limits>
#include <qwt_mathml_text_engine.h>

#include "boltzmannsigmoidfitmodel.h"
#include "fitmodelmetatypes.h"
#include "formulawidget.h"
#include "gaussianfitmodel.h"
#include "linearfitmodel.h"

namespace {

// The five pieces every formula starts with, for the name "A".
#define HEAD_A "<mrow>  <mtext>A:</mtext>  <mphantom>m</mphantom>  <mi>y</mi>  <mo>=</mo>"

// Builders that set every field of a model, so each case reads as one call.
LinearFitModel line(double offset, double slope) {
    LinearFitModel m;
    m.offset = offset;
    m.slope = slope;
    return m;
}

GaussianFitModel gaussian(double area, double mean, double sigma) {
    GaussianFitModel m;
    m.area = area;
    m.mean = mean;
    m.sigma = sigma;
    return m;
}

BoltzmannSigmoidFitModel boltzmann(double minActivation, double maxActivation, double half, double inverseSlope) {
    BoltzmannSigmoidFitModel m;
    m.minActivation = minActivation;
    m.maxActivation = maxActivation;
    m.halfActivationVoltage = half;
    m.inverseSlope = inverseSlope;
    return m;
}

TEST(FitFormula, LinearSignAndNumbers) {
    struct Case {
        double offset;
        double slope;
        const char* expected;
    };
    // Numbers keep three significant digits: 12.345 becomes 12.3, 0.000123456 becomes 0.000123,
    // and -2.5e6 becomes -2.5e+06. A negative slope becomes "-" followed by its magnitude, while
    // both 0 and -0.0 become "+ 0".
    const Case cases[] = {
        {1.5, -0.25,
         HEAD_A "  <mn>1.5</mn>  <mo>-</mo>  <mn>0.25</mn>  <mo>&#x00B7;</mo>  <mi>x</mi></mrow>"},
        {12.345, 0.0,
         HEAD_A "  <mn>12.3</mn>  <mo>+</mo>  <mn>0</mn>  <mo>&#x00B7;</mo>  <mi>x</mi></mrow>"},
        {0.000123456, -0.0,
         HEAD_A "  <mn>0.000123</mn>  <mo>+</mo>  <mn>0</mn>  <mo>&#x00B7;</mo>  <mi>x</mi></mrow>"},
        {-2.5e6, 2.0,
         HEAD_A "  <mn>-2.5e+06</mn>  <mo>+</mo>  <mn>2</mn>  <mo>&#x00B7;</mo>  <mi>x</mi></mrow>"},
    };
    // The point stays the decimal separator in a locale that writes a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.offset, c.slope).formulaText("A"), QString::fromLatin1(c.expected));
    }
    // EXPECT_EQ does not return early, so the C locale is always restored here.
    QLocale::setDefault(QLocale::c());
}

TEST(FitFormula, BoltzmannWithANegativeNumerator) {
    const char* expected = HEAD_A
        "  <mn>100</mn>"
        "  <mo>+</mo>"
        "  <mfrac>"
        "      <mn>-105</mn>"
        "      <mrow>"
        "          <mn>1</mn>"
        "          <mo>+</mo>"
        "          <msup>"
        "              <mi>e</mi>"
        "              <mfrac>"
        "                  <mrow>"
        "                      <mn>-20.1</mn>"
        "                      <mo>-</mo>"
        "                      <mi>x</mi>"
        "                  </mrow>"
        "                  <mn>8.04</mn>"
        "              </mfrac>"
        "          </msup>"
        "      </mrow>"
        "  </mfrac>"
        "</mrow>";
    // Traced: the numerator is max minus min, -5 - 100 = -105. The half-activation value -20.12 is
    // written as -20.1, and 8.0421 as 8.04.
    EXPECT_EQ(boltzmann(100.0, -5.0, -20.12, 8.0421).formulaText("A"), QString::fromLatin1(expected));
}

// Fills the Gaussian template with the peak height, the sign and magnitude of the mean, and the
// denominator 2·sigma².
QString gaussianText(const char* peak, const char* sign, const char* mean, const char* denominator) {
    return QString::fromLatin1(HEAD_A "  <mn>%1</mn>"
                                      "  <mo>&#x00B7;</mo>"
                                      "  <msup>"
                                      "      <mi>e</mi>"
                                      "      <mrow>"
                                      "          <mo>-</mo>"
                                      "          <mfrac>"
                                      "              <msup>"
                                      "                  <mrow>"
                                      "                      <mo>(</mo>"
                                      "                      <mi>x</mi>"
                                      "                      <mo>%2</mo>"
                                      "                      <mn>%3</mn>"
                                      "                      <mo>)</mo>"
                                      "                  </mrow>"
                                      "                  <mn>2</mn>"
                                      "              </msup>"
                                      "              <mn>%4</mn>"
                                      "          </mfrac>"
                                      "      </mrow>"
                                      "  </msup>"
                                      "</mrow>")
        .arg(QLatin1String(peak), QLatin1String(sign), QLatin1String(mean), QLatin1String(denominator));
}

TEST(FitFormula, GaussianPeakMeanSignAndDenominator) {
    struct Case {
        GaussianFitModel model;
        const char* peak;
        const char* sign;
        const char* mean;
        const char* denominator;
    };
    // More traces: area 1 and sigma 1 give 1/sqrt(2π) = 0.399 with denominator 2. Sigma 0.5 gives
    // 0.798 with denominator 0.5, and mean -2 is written as "+ 2". With sigma 0, area 1 gives inf
    // and area 0 gives 0/0, written nan.
    const Case cases[] = {
        // 4000 / sqrt(2 pi) / 3 = 531.9; 2 x 3 x 3 = 18
        {gaussian(4000.0, 20.0, 3.0), "532", "-", "20", "18"},
        {gaussian(1.0, 0.0, 1.0), "0.399", "-", "0", "2"},
        {gaussian(1.0, -2.0, 0.5), "0.798", "+", "2", "0.5"},
        {gaussian(1.0, 1.0, 0.0), "inf", "-", "1", "0"},
        {gaussian(0.0, 1.0, 0.0), "nan", "-", "1", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.model.formulaText("A"), gaussianText(c.peak, c.sign, c.mean, c.denominator));
    }
}

TEST(FitModels, RegisteredUnderTheirClassNames) {
    // Registration must run before the ids are looked up by name.
    registerFitModelMetaTypes();
    EXPECT_EQ(QMetaType::type("LinearFitModel"), qMetaTypeId<LinearFitModel>());
    EXPECT_EQ(QMetaType::type("BoltzmannSigmoidFitModel"), qMetaTypeId<BoltzmannSigmoidFitModel>());
    EXPECT_EQ(QMetaType::type("GaussianFitModel"), qMetaTypeId<GaussianFitModel>());
}

TEST(FitFormula, NameIsEscapedForTheMarkup) {
    const QString text = line(1.0, 2.0).formulaText("I&V <a> b");
    // &, < and > in the name become entities inside the mtext element.
    EXPECT_TRUE(text.startsWith("<mrow>  <mtext>I&amp;V &lt;a&gt; b:</mtext>  <mphantom>"));
}

class FormulaWidgetTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every widget below finds the MathML engine
    // installed.
    static void SetUpTestSuite() {
        // As the main window does once at start-up.
        QwtText::setTextEngine(QwtText::MathMLText, new QwtMathMLTextEngine());
    }
};

// Renders each formula offscreen; the pictures land in /tmp/morvane_fit_formulas
// for a person to look at.
TEST_F(FormulaWidgetTest, EveryFormulaLaysOutWithASize) {
    struct Case {
        const char* file;
        const IFitModel* model;
        const char* name;
    };
    const LinearFitModel l = line(1.5, -0.25);
    const BoltzmannSigmoidFitModel b = boltzmann(100.0, -5.0, -20.12, 8.0421);
    const GaussianFitModel g = gaussian(4000.0, -2.0, 3.0);
    const Case cases[] = {
        {"linear", &l, "Ch 1"},
        {"boltzmann", &b, "Ch 1"},
        {"gaussian", &g, "Ch 1"},
        {"escapedname", &l, "I&V <rec 3>"},
    };
    // The folder lies under the system temporary path; mkpath creates it if it is missing.
    const QString folder = QDir::tempPath() + "/morvane_fit_formulas";
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        // toFormula returns a widget without a parent, which the unique_ptr here owns.
        std::unique_ptr<FormulaWidget> w(c.model->toFormula(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parent(), nullptr);
        EXPECT_EQ(w->text().font().pointSize(), 20);
        EXPECT_TRUE(w->text().font().bold());
        const QSize hint = w->sizeHint();
        EXPECT_GT(hint.width(), 50) << c.file;
        EXPECT_GT(hint.height(), 10) << c.file;
        // The widget asks for no less than its preferred size.
        EXPECT_EQ(w->minimumSizeHint(), hint);
        w->resize(hint);
        w->setStyleSheet("background: #202020");
        w->setAutoFillBackground(true);
        // grab renders the widget offscreen. The result of save is not checked.
        w->grab().save(folder + "/" + c.file + ".png");
    }
}

} // namespace
