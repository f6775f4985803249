#pragma once
// The words the generated registries make their many small operators' names of: a place and
// a trade.

#include <string_view>

inline constexpr std::string_view kPlaceWords[] = {
    "Сибирь",   "Урал",  "Волга",     "Балтика",  "Кавказ",      "Алтай",      "Байкал",
    "Енисей",   "Амур",  "Кубань",    "Дон",      "Печора",      "Полярная",   "Озёрная",
    "Северная", "Южная", "Восточная", "Западная", "Центральная", "Приморская",
};

inline constexpr std::string_view kTradeWords[] = {
    "Телеком",       "Связь",       "Мобайл",  "Сеть",      "Коннект", "Радио", "Линк",   "Транзит",
    "Сотовая связь", "Телесистемы", "Инфоком", "Навигация", "Цифра",   "Эфир",  "Вектор",
};
