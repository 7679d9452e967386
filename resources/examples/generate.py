#!/usr/bin/env python3
"""Writes the XML files of the example reference-data package into school/.

The figures live in package_products.py, package_norms.py, package_recipes.py and
package_plans.py; this script only lays them out as the package readers expect:
the root "entities", a product's "pname" before its group, an eater type's short name,
name and status before its menu type and norms, a card's main lines before their
variants and comments, nested cards before the cards that use them, and in the plans the
menu type before the day."""

import os
from xml.sax.saxutils import escape

from package_norms import (DISH_VOLUMES, EATER_TYPES, ENERGY, FOOD_NORMS, MENU_TYPE,
                           PHYSIOLOGICAL, REPLACEMENTS, SANPIN, menu_type_of)
from package_plans import AUTUMN_WINTER, BREADS, SPRING_SUMMER
from package_products import CULINARY, MEALS, P, SEASONS, UNITS, VITAMINS
from package_recipes import CARD_PRODUCTS, PORTIONS, R

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "school")
TITLE = "178 блюд, мет. указания, Москва, 2007 г."
COLLECTION_SHORT = "178 блюд"
SELECTABLE = [e for e in EATER_TYPES if not e[2]]
SEASON_TEXT = {1: "(осенне-зимний)", 2: "(весенне-летний)"}

PRODUCTS = {p["name"]: p for p in P}


def num(value, digits=2):
    """A number as a Russian package writes it: decimal comma, no trailing zeros."""
    text = f"{value:.{digits}f}".rstrip("0").rstrip(".")
    return (text if text not in ("", "-0") else "0").replace(".", ",")


class Writer:
    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']
        self.depth = 0

    def open(self, name):
        self.lines.append("  " * self.depth + f"<{name}>")
        self.depth += 1

    def close(self, name):
        self.depth -= 1
        self.lines.append("  " * self.depth + f"</{name}>")

    def leaf(self, name, value):
        self.lines.append("  " * self.depth + f"<{name}>{escape(str(value))}</{name}>")

    def comment(self, text):
        self.lines.append("  " * self.depth + f"<!-- {text} -->")

    def save(self, file_name):
        with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(self.lines) + "\n")


def vitamins_of(text):
    return {k: float(v) for k, v in (part.split("=") for part in text.split())}


def products_file():
    w = Writer()
    w.open("entities")
    w.open("vitamins")
    for name, short, on_card in VITAMINS:
        w.open("vitamin")
        w.leaf("vname", name)
        w.leaf("shname", short)
        w.leaf("ispCard", "true" if on_card else "false")
        w.close("vitamin")
    w.close("vitamins")
    w.open("ed_izmers")
    for name, grams in UNITS:
        w.open("ed_izmer")
        w.leaf("ename", name)
        w.leaf("koef", grams)
        w.close("ed_izmer")
    w.close("ed_izmers")
    w.open("eatings")
    for name, time in MEALS:
        w.open("eating")
        w.leaf("ename", name)
        w.leaf("time", time)
        w.close("eating")
    w.close("eatings")
    w.open("type_culinarys")
    for name in CULINARY:
        w.open("type_culinary")
        w.leaf("cname", name)
        w.close("type_culinary")
    w.close("type_culinarys")
    w.open("products")
    groups = []
    for p in P:
        if p["group"] not in groups:
            groups.append(p["group"])
    counters = {}
    for p in P:
        g = groups.index(p["group"]) + 1
        counters[g] = counters.get(g, 0) + 1
        w.open("product")
        w.leaf("pname", p["name"])
        w.open("products_group")
        w.leaf("pname", p["group"])
        w.close("products_group")
        w.leaf("ename", p["unit"])
        w.leaf("protein", num(p["prot"]))
        w.leaf("fat", num(p["fat"]))
        w.leaf("carbohyd", num(p["carb"]))
        w.leaf("calories", num(p["kcal"]))
        w.leaf("time_storage", p["shelf"][0])
        w.leaf("time_period", p["shelf"][1])
        w.leaf("schif", f"{g:02d}{counters[g]:03d}")
        w.leaf("plpris", num(p["price"]))
        w.leaf("rule_okr", 1 if p["unit"] == "шт" else 4)
        w.leaf("procNe", num(p["waste"]))
        w.leaf("trueVit", "false")
        w.leaf("trueLak", "true" if p["lak"] else "false")
        vit = vitamins_of(p["vit"])
        if vit:
            w.open("vitamin_quantitys")
            for short, amount in vit.items():
                w.open("vitamin_quantity")
                w.leaf("shname", short)
                w.leaf("quantity", num(amount, 3))
                w.close("vitamin_quantity")
            w.close("vitamin_quantitys")
        if p["name"] in SEASONS:
            w.open("sezons")
            for day_n, mes_n, day_o, mes_o, proz in SEASONS[p["name"]]:
                w.open("sezon")
                for tag, value in (("day_n", day_n), ("mes_n", mes_n), ("day_o", day_o),
                                   ("mes_o", mes_o), ("proz", proz)):
                    w.leaf(tag, value)
                w.close("sezon")
            w.close("sezons")
        w.close("product")
    w.close("products")
    w.close("entities")
    w.save("Продукты.xml")


def norms_file(regime):
    w = Writer()
    w.open("entities")
    w.comment(f"Нормы питания обучающихся, режим {regime}")
    w.leaf("rejim", regime)
    w.leaf("sanpin", SANPIN)
    w.open("replaces")
    for product, weight, replacement, replacement_weight in REPLACEMENTS:
        w.open("replace")
        w.leaf("pname", product)
        w.leaf("pname_replace", replacement)
        w.leaf("pr_weight", num(weight))
        w.leaf("repl_weight", num(replacement_weight))
        w.close("replace")
    w.close("replaces")
    for short, name, staff, code, age in EATER_TYPES:
        w.open("type_eating")
        w.leaf("shname", short)
        w.leaf("ename", name)
        w.leaf("status", "true")
        w.leaf("pes", "true" if staff else "false")
        w.leaf("kod", code)
        w.open("type_menu")
        w.leaf("tname", menu_type_of(short, staff))
        w.leaf("status", 2)
        w.leaf("status_diet", 0)
        w.leaf("sezon", 0 if staff else 1)
        w.close("type_menu")
        (prot, fat, carb, kcal), vits = PHYSIOLOGICAL[regime][age]
        w.open("fnorms")
        w.open("fnorm")
        w.leaf("nprotein", num(prot))
        w.leaf("nfat", num(fat))
        w.leaf("ncarbohyd", num(carb))
        w.leaf("ncalories", num(kcal))
        w.open("fnorms_vits")
        for vshort, amount in vits.items():
            w.open("fnorms_vit")
            w.leaf("shname", vshort)
            w.leaf("kol", num(amount, 3))
            w.close("fnorms_vit")
        w.close("fnorms_vits")
        w.close("fnorm")
        w.close("fnorms")
        w.open("sobbluds")
        for meal, low, high in DISH_VOLUMES[age]:
            w.open("sobblud")
            w.leaf("ename", meal)
            w.leaf("objemmin", low)
            w.leaf("objemmax", "" if high is None else high)
            w.close("sobblud")
        w.close("sobbluds")
        w.open("normss")
        column = {"младшие": 2, "старшие": 3, "взрослые": 4}[age]
        for row in FOOD_NORMS[regime]:
            w.open("norms")
            w.leaf("gname", row[0])
            w.leaf("pname", row[1])
            w.leaf("norm", num(row[column], 3))
            w.close("norms")
        w.close("normss")
        w.close("type_eating")
    w.open("rasps_calls")
    times = dict(MEALS)
    for meal, short, low, high in ENERGY[regime]:
        w.open("rasps_call")
        w.open("eating")
        w.leaf("ename", meal)
        w.leaf("time", times[meal])
        w.close("eating")
        w.leaf("status", "true" if high is not None else "false")
        w.leaf("shname", short)
        w.leaf("proz1", low)
        w.leaf("proz2", high if high is not None else low)
        w.close("rasps_call")
    w.close("rasps_calls")
    w.open("vitamins")
    for name, _short, on_card in VITAMINS:
        w.open("vitamin")
        w.leaf("vname", name)
        w.leaf("ispCard", "true" if on_card else "false")
        w.close("vitamin")
    w.close("vitamins")
    w.close("entities")
    w.save(f"СанПиН режим {regime}.xml")


# Cards ----------------------------------------------------------------------------------

def parse_line(line):
    """The kind of a recipe line and its parts."""
    head = line[0]
    if head.startswith("#"):
        return dict(kind="comment", text=head[1:], main=line[1])
    variant = head.startswith("~")
    name = head[1:] if variant else head
    main = line[-1] if variant else None
    if name.startswith("@"):
        return dict(kind="card", name=name[1:], gross=line[1], net=line[1], variant=variant,
                    main=main)
    return dict(kind="product", name=name, gross=line[1], net=line[2], variant=variant, main=main)


def ordered_cards():
    """The cards with every nested card before the cards that use it, otherwise as written."""
    by_name = {c["name"]: c for c in R}
    done, out = set(), []

    def visit(card, path):
        if card["name"] in done:
            return
        assert card["name"] not in path, "cycle of nested cards at " + card["name"]
        for line in card["lines"]:
            part = parse_line(line)
            if part["kind"] == "card":
                visit(by_name[part["name"]], path | {card["name"]})
        done.add(card["name"])
        out.append(card)

    for card in R:
        visit(card, set())
    return out


NUTRIENTS = ("prot", "fat", "carb", "kcal")
CARD_VITAMINS = ("B1", "B2", "C", "Ca", "Fe")


def product_figures(name):
    if name in PRODUCTS:
        p = PRODUCTS[name]
        return {k: p[k] for k in NUTRIENTS}, vitamins_of(p["vit"])
    c = CARD_PRODUCTS[name]
    return {k: c[k] for k in NUTRIENTS}, dict(c["vit"])


def card_figures(cards):
    """Nutrients and vitamins of every card per 100 g of the dish, from its main lines."""
    figures = {}
    for card in cards:
        total = dict.fromkeys(NUTRIENTS, 0.0)
        vit = dict.fromkeys(CARD_VITAMINS, 0.0)
        for line in card["lines"]:
            part = parse_line(line)
            if part["kind"] == "comment" or part["variant"]:
                continue
            share = part["net"] / card["output"]
            source, source_vit = (figures[part["name"]] if part["kind"] == "card"
                                  else product_figures(part["name"]))
            for k in NUTRIENTS:
                total[k] += source[k] * share
            for k in CARD_VITAMINS:
                vit[k] += source_vit.get(k, 0.0) * share
        figures[card["name"]] = (total, vit)
    return figures


TECHNOLOGY = {
    "Холодные блюда и закуски": "Овощи промывают, очищают, нарезают и соединяют с остальными продуктами непосредственно перед отпуском. Салаты заправляют перед подачей. Хранят при температуре 2-6 °C не более 30 минут.",
    "Первые блюда": "Подготовленные овощи нарезают, морковь и лук пассеруют. В кипящую жидкость закладывают продукты с учетом времени их варки, добавляют пассерованные овощи и варят до готовности. Отпускают при температуре не ниже 75 °C.",
    "Блюда из мяса": "Мясо зачищают, промывают, нарезают и подвергают тепловой обработке до готовности; температура в толще изделия не ниже 85 °C. Отпускают с гарниром.",
    "Блюда из птицы": "Птицу промывают, разделывают и подвергают тепловой обработке до готовности; температура в толще изделия не ниже 85 °C.",
    "Блюда из рыбы": "Рыбу размораживают, разделывают на филе без кожи и костей и подвергают тепловой обработке до готовности. Отпускают с гарниром.",
    "Гарниры": "Продукты подготавливают и доводят до готовности указанным способом, заправляют маслом. Отпускают при температуре не ниже 65 °C.",
    "Блюда из круп, молочные и яичные": "Крупу перебирают и промывают. Блюдо готовят указанным способом, при отпуске кладут масло. Яйца перед использованием обрабатывают в отдельном помещении.",
    "Блюда из творога": "Творог протирают, соединяют с остальными продуктами и доводят до готовности указанным способом.",
    "Соусы": "Муку пассеруют, соединяют с жидкой основой, добавляют остальные продукты, варят 7-10 минут и процеживают.",
    "Напитки": "Продукты подготавливают, заливают горячей водой, доводят до кипения, добавляют сахар и охлаждают до температуры отпуска.",
    "Сладкие блюда": "Фрукты тщательно промывают проточной водой. Блюдо готовят указанным способом и отпускают охлажденным.",
    "Мучные изделия": "Тесто разделывают, формуют изделия, дают им расстояться и выпекают при температуре 200-220 °C.",
    "Хлеб": "Хлеб нарезают ломтиками непосредственно перед отпуском.",
}

ASSESSMENT = {
    "Первые блюда": "Внешний вид: овощи сохранили форму нарезки. Вкус и запах: свойственные продуктам, без посторонних привкусов.",
    "Напитки": "Внешний вид: прозрачная или слегка мутная жидкость. Вкус: сладкий, без посторонних привкусов.",
    "Хлеб": "",
}
DEFAULT_ASSESSMENT = "Внешний вид: аккуратный, форма сохранена. Консистенция: однородная. Вкус и запах: свойственные входящим продуктам."


def collection_file():
    cards = ordered_cards()
    numbers = {c["name"]: (str(i + 1), str(100 + i + 1)) for i, c in enumerate(cards)}
    figures = card_figures(cards)
    w = Writer()
    w.open("entities")
    w.leaf("title", TITLE)
    for short, name, staff, code, age in EATER_TYPES:
        w.open("type_eating")
        w.leaf("shname", short)
        w.leaf("ename", name)
        w.leaf("status", 1)
        for season in ((0,) if staff else (1, 2)):
            w.open("type_menu")
            w.leaf("tname", menu_type_of(short, staff))
            w.leaf("status", 2)
            w.leaf("status_diet", 0)
            w.leaf("sezon", season)
            w.close("type_menu")
        w.leaf("pes", 1 if staff else 0)
        w.leaf("kod", code)
        w.leaf("SanPinTip", age)
        w.close("type_eating")
    for index, card in enumerate(cards):
        number, numrec = numbers[card["name"]]
        young, old = PORTIONS[card["category"]]
        older = card["older"] or int(round(card["output"] * old / young / 5.0) * 5)
        w.open("recipe")
        w.leaf("id", index + 1)
        w.leaf("name", card["name"])
        w.leaf("number", number)
        w.leaf("numrec", numrec)
        w.leaf("type", card["category"])
        w.leaf("sub-type", card["culinary"])
        w.open("author")
        w.leaf("namev", "Сборник рецептур блюд и кулинарных изделий для питания школьников. " + TITLE)
        w.leaf("city", "Москва")
        w.leaf("namesh", COLLECTION_SHORT)
        w.close("author")
        for short, _name, staff, _code, age in SELECTABLE:
            w.open("weight")
            w.leaf("type", short)
            w.leaf("period", 1)
            w.leaf("output1", num(card["output"] if age == "младшие" else older))
            w.leaf("output2", 0)
            w.leaf("output3", 0)
            w.close("weight")
        w.leaf("instructions", card["tech"] or TECHNOLOGY[card["category"]])
        w.leaf("orgocen", ASSESSMENT.get(card["category"], DEFAULT_ASSESSMENT))
        total, vit = figures[card["name"]]
        w.open("nutrition")
        w.leaf("protein", num(total["prot"]))
        w.leaf("fat", num(total["fat"]))
        w.leaf("carbohyd", num(total["carb"]))
        w.leaf("calories", num(total["kcal"]))
        for short in CARD_VITAMINS:
            w.leaf(short, num(vit[short], 3))
        w.close("nutrition")
        per100 = 100.0 / card["output"]
        for line in card["lines"]:
            part = parse_line(line)
            w.open("ingredient")
            if part["kind"] == "comment":
                w.leaf("isCard", 0)
                w.leaf("isComment", 1)
                w.leaf("isVariant", 0)
                w.leaf("MainCard", part["main"])
                if part["main"] in numbers:
                    w.leaf("MainCard_Number", numbers[part["main"]][0])
                w.leaf("comment", part["text"])
                w.leaf("brutto", 0)
                w.leaf("netto", 0)
                w.close("ingredient")
                continue
            is_card = part["kind"] == "card"
            w.leaf("isCard", 1 if is_card else 0)
            w.leaf("isComment", 0)
            w.leaf("isVariant", 1 if part["variant"] else 0)
            w.leaf("name", part["name"])
            if part["name"] in CARD_PRODUCTS:
                c = CARD_PRODUCTS[part["name"]]
                w.open("product")
                w.open("ed_izmer")
                w.leaf("ename", c["unit"][0])
                w.leaf("koef", c["unit"][1])
                w.close("ed_izmer")
                w.leaf("product_group", c["group"])
                w.leaf("protein", num(c["prot"]))
                w.leaf("fat", num(c["fat"]))
                w.leaf("carbohyd", num(c["carb"]))
                w.leaf("calories", num(c["kcal"]))
                w.leaf("time_storage", c["shelf"][0])
                w.leaf("time_period", c["shelf"][1])
                w.leaf("schif", "")
                w.leaf("plpris", num(c["price"]))
                w.leaf("rule_okr", 4)
                w.leaf("procNe", 0)
                for short, amount in c["vit"].items():
                    w.leaf(short, num(amount, 3))
                w.close("product")
            if part["variant"]:
                w.leaf("MainCard", part["main"])
                if part["main"] in numbers:
                    w.leaf("MainCard_Number", numbers[part["main"]][0])
                    w.leaf("MainCard_Numrec", numbers[part["main"]][1])
            if is_card:
                w.leaf("Vloj_Number", numbers[part["name"]][0])
                w.leaf("Vloj_Numrec", numbers[part["name"]][1])
            w.leaf("brutto", num(part["gross"] * per100, 3))
            w.leaf("netto", num(part["net"] * per100, 3))
            w.close("ingredient")
        w.close("recipe")
    w.open("plans")
    for season, days in ((1, AUTUMN_WINTER), (2, SPRING_SUMMER)):
        for day_number, (breakfast, lunch) in enumerate(days, start=1):
            for meal, dishes in (("Завтрак", breakfast), ("Обед", lunch + BREADS)):
                for dish in dishes:
                    number, numrec = numbers[dish]
                    w.open("planStr")
                    w.leaf("type_menu_Name", f"{MENU_TYPE} Сезон: {SEASON_TEXT[season]}")
                    w.open("day")
                    w.leaf("dname", f"День {day_number}")
                    w.close("day")
                    w.open("eating")
                    w.leaf("ename", meal)
                    w.leaf("time", dict(MEALS)[meal])
                    w.close("eating")
                    w.open("cards")
                    w.leaf("cname", dish)
                    w.leaf("number", number)
                    w.leaf("numrec", numrec)
                    w.close("cards")
                    w.close("planStr")
    w.close("plans")
    w.close("entities")
    w.save("Сборник 178 блюд.xml")


def check():
    names = set(PRODUCTS) | set(CARD_PRODUCTS)
    cards = {c["name"] for c in R}
    for card in R:
        for line in card["lines"]:
            part = parse_line(line)
            if part["kind"] == "product":
                assert part["name"] in names, part["name"]
            elif part["kind"] == "card":
                assert part["name"] in cards, part["name"]
    for season in (AUTUMN_WINTER, SPRING_SUMMER):
        for breakfast, lunch in season:
            for dish in breakfast + lunch + BREADS:
                assert dish in cards, dish
    for row in REPLACEMENTS:
        assert row[0] in names and row[2] in names, row
    for regime in FOOD_NORMS.values():
        for row in regime:
            assert row[1] in names, row


if __name__ == "__main__":
    check()
    os.makedirs(OUT, exist_ok=True)
    products_file()
    norms_file(2)
    norms_file(1)
    collection_file()
