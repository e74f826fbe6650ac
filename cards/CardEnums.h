#pragma once
// A card's country and grade.
enum class Country : int { All = -1, Feng = 1, Lin = 2, Huo = 3, Shan = 4 };
enum class CardGrade : int { All = -1, General = 0, Good = 1, Excellent = 2 };
