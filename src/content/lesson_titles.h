#pragma once
// The menu titles of a lesson's information texts and authors' texts, in their order: a lesson document
// names each text by its title, and the reader and the writer of documents take them from here.
namespace content {

inline constexpr const char *kInformationTitles[] = {"Допълнителен материал",
                                                     "Използвана литература & Internet site",
                                                     "Държавни образователни изисквания",
                                                     "Продължителност на урока",
                                                     "Цел на урока",
                                                     "Междупредметни връзки",
                                                     "Вътрешно предметни връзки",
                                                     "Необходими пособия",
                                                     "Ход на урока"};
inline constexpr const char *kAuthorTitles[] = {"Спонсор", "Автор на урока", "За програмата"};

} // namespace content
