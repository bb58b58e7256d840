#include "Unit1.h"

#include "GameEngine.h"
#include "TextToInteger.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <utility>

TForm1* Form1 = nullptr;
TGameState GameState{};

namespace {

// The texts of the table's red numbers, shown in red in the history column.
constexpr std::array<QStringView, 18> RedNumbers{u"1", u"3", u"5", u"7", u"9", u"12", u"14", u"16", u"18", u"19", u"21",
    u"23", u"25", u"27", u"30", u"32", u"34", u"36"};

// The colour of a history label follows its text as shown.
TColor HistoryColor(const QString& text)
{
    TColor color = std::ranges::find(RedNumbers, QStringView(text)) != RedNumbers.end() ? clRed : clBlack;
    if (text == QLatin1String("0")) {
        color = clLime;
    }
    return color;
}

} // namespace

TForm1::TForm1()
    : TForm({.Caption = "Kolvarin Vers. 1.0",
        .Left = 324,
        .Top = 65,
        .Width = 194,
        .Height = 447,
        .BorderIcons = biSystemMenu,
        .OnActivate = Handler(this, &TForm1::FormActivate)})
{
}

void TForm1::Beenden1Click(TObject* /*Sender*/)
{
    Form4->ShowModal();
}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    Label37->SetCaption(IntToStr(CountCoup(GameState)));
    Edit1->setFocus();
    const std::int32_t number = TextToInteger(Edit1->text());
    const TCoupResult result = EvaluateCoup(GameState, number);
    Label32->SetCaption(IntToStr(GameState.Stake));
    Label36->SetCaption(IntToStr(GameState.Balance));
    Label39->SetCaption(IntToStr(GameState.Win));
    if (result.TargetReached) {
        Form5->ShowModal();
    }
    if (result.LossLimitReached) {
        Form6->ShowModal();
    }

    // The bet just placed, one number a label.
    const std::array<TLabel*, BetSpan> betColumn{Label17, Label18, Label19, Label20, Label21, Label22, Label23};
    const std::array<std::int32_t, BetSpan> bet = PlacedBet(GameState);
    for (std::size_t i = 0; i < BetSpan; ++i) {
        const std::int32_t value = bet.at(i);
        betColumn.at(i)->SetCaption(GameState.BetFlag == 1 && value < NoNumber ? IntToStr(value) : QStringLiteral("--"));
    }

    // The twelve most recent numbers, written from the bottom up.
    const std::array<TLabel*, HistoryShown> historyColumn{
        Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12, Label13};
    for (auto slot = static_cast<std::size_t>(HistoryShown); slot >= 1; --slot) {
        TLabel* label = historyColumn.at(slot - 1);
        const std::int32_t value = GameState.History.at(slot);
        label->SetCaption(value >= NoNumber ? QStringLiteral("--") : IntToStr(value));
        label->SetFontColor(HistoryColor(label->Caption()));
    }

    Edit1->clear();
}

void TForm1::Button2Click(TObject* /*Sender*/)
{
    SetTopMost(true);
}

void TForm1::FormActivate(TObject* /*Sender*/)
{
    ResetGame(GameState);
    SetProfitTarget(GameState, TextToInteger(Form3->Edit1->text()));
    SetMaxLoss(GameState, TextToInteger(Form3->Edit2->text()));
    Form2->ShowModal();
}

void TForm1::Button3Click(TObject* /*Sender*/)
{
    SetTopMost(false);
}

void TForm1::Button4Click(TObject* /*Sender*/)
{
    Button4->SetCaption(QStringLiteral("Leider noch ohne Funktion"));
}

void TForm1::GewinnundVerluststufe1Click(TObject* /*Sender*/)
{
    Form3->ShowModal();
}
