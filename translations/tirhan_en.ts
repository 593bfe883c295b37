<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AboutBox</name>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Тирхан.</source>
        <translation>Tirhan.</translation>
    </message>
    <message>
        <source>Версия 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>Модель естественного отбора для уроков биологии</source>
        <translation>A model of natural selection for biology lessons</translation>
    </message>
    <message>
        <source>Чудики, корм и Чудища</source>
        <translation>Creatures, food and Monsters</translation>
    </message>
    <message>
        <source>Кривая выживания решает, какие цвета возвращаются со дна</source>
        <translation>The survival curve decides which colours come back from the bottom</translation>
    </message>
    <message>
        <source>Свободная программа</source>
        <translation>Free software</translation>
    </message>
</context>
<context>
    <name>ChartPicture</name>
    <message>
        <source>не удаётся нарисовать SVG</source>
        <translation>cannot draw the SVG</translation>
    </message>
    <message>
        <source>не удаётся закодировать PNG</source>
        <translation>cannot encode the PNG</translation>
    </message>
</context>
<context>
    <name>ChartWords</name>
    <message>
        <source>тыс.</source>
        <translation>k</translation>
    </message>
    <message>
        <source>млн</source>
        <translation>M</translation>
    </message>
    <message>
        <source>млрд</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Население сейчас и шанс уцелеть</source>
        <translation>Population now and the chance to be spared</translation>
    </message>
    <message>
        <source>Цвета во времени</source>
        <translation>Colours over time</translation>
    </message>
    <message>
        <source>Чудики, корм и гибель</source>
        <translation>Creatures, food and deaths</translation>
    </message>
    <message>
        <source>Средний цвет и разброс</source>
        <translation>Mean colour and spread</translation>
    </message>
    <message>
        <source>цвет</source>
        <translation>colour</translation>
    </message>
    <message>
        <source>Чудиков</source>
        <translation>creatures</translation>
    </message>
    <message>
        <source>шанс уцелеть за один&lt;br&gt;проход у дна, %</source>
        <translation>chance to be spared in one&lt;br&gt;pass near the bottom, %</translation>
    </message>
    <message>
        <source>такт</source>
        <translation>tick</translation>
    </message>
    <message>
        <source>доля, %</source>
        <translation>share, %</translation>
    </message>
    <message>
        <source>корм</source>
        <translation>food</translation>
    </message>
    <message>
        <source>за 1000 тактов</source>
        <translation>per 1000 ticks</translation>
    </message>
    <message>
        <source>поколения (оценка)</source>
        <translation>generations (estimate)</translation>
    </message>
    <message>
        <source>за поколение</source>
        <translation>per generation</translation>
    </message>
    <message>
        <source>шанс за поколение, %&lt;br&gt;(проходов у дна: %1)</source>
        <translation>chance per generation, %&lt;br&gt;(passes near the bottom: %1)</translation>
    </message>
    <message>
        <source>шанс уцелеть</source>
        <translation>chance to be spared</translation>
    </message>
    <message>
        <source>родилось</source>
        <translation>born</translation>
    </message>
    <message>
        <source>съедено</source>
        <translation>eaten</translation>
    </message>
    <message>
        <source>от голода</source>
        <translation>starved</translation>
    </message>
    <message>
        <source>средний цвет</source>
        <translation>mean colour</translation>
    </message>
    <message>
        <source>среднее ± отклонение</source>
        <translation>mean ± deviation</translation>
    </message>
    <message>
        <source>выбранный такт</source>
        <translation>chosen tick</translation>
    </message>
    <message>
        <source>прежний ход событий</source>
        <translation>earlier course of events</translation>
    </message>
</context>
<context>
    <name>Continuation</name>
    <message>
        <source>пара «</source>
        <translation>pair “</translation>
    </message>
    <message>
        <source>: нет Чудика с номером </source>
        <translation>: there is no creature number </translation>
    </message>
    <message>
        <source>: первый номер должен быть меньше второго</source>
        <translation>: the first number must be less than the second</translation>
    </message>
    <message>
        <source> повторяется или стоит не по порядку</source>
        <translation> is repeated or out of order</translation>
    </message>
    <message>
        <source>»: нет Чудика с номером </source>
        <translation>”: there is no creature number </translation>
    </message>
    <message>
        <source>»: Чудик </source>
        <translation>”: creature </translation>
    </message>
    <message>
        <source> не может касаться всех, кто младше </source>
        <translation> cannot touch everyone younger than </translation>
    </message>
    <message>
        <source>»: Чудик повторяется или стоит не по порядку</source>
        <translation>”: the creature is repeated or out of order</translation>
    </message>
    <message>
        <source>повторяет касание всех, кто младше </source>
        <translation>repeats the touching of everyone younger than </translation>
    </message>
    <message>
        <source>повторяет то, что дают места Чудиков</source>
        <translation>repeats what the creatures&apos; places give</translation>
    </message>
    <message>
        <source>после флагов опасности стоит «</source>
        <translation>after the danger flags stands “</translation>
    </message>
    <message>
        <source>», а не метка продолжения эксперимента </source>
        <translation>”, not the experiment continuation&apos;s marker </translation>
    </message>
    <message>
        <source>неизвестная версия продолжения эксперимента: </source>
        <translation>unknown version of the experiment continuation: </translation>
    </message>
    <message>
        <source>продолжение эксперимента должно кончаться меткой </source>
        <translation>the experiment continuation must end with the marker </translation>
    </message>
    <message>
        <source>, а не «</source>
        <translation>, not “</translation>
    </message>
    <message>
        <source>лишний текст после конца продолжения эксперимента</source>
        <translation>extra text after the end of the experiment continuation</translation>
    </message>
    <message>
        <source>продолжение эксперимента кончилось раньше времени</source>
        <translation>the experiment continuation ended too early</translation>
    </message>
    <message>
        <source>строка продолжения должна кончаться на CR LF</source>
        <translation>a continuation line must end with CR LF</translation>
    </message>
    <message>
        <source>слишком длинная строка</source>
        <translation>line too long</translation>
    </message>
    <message>
        <source>в строке «</source>
        <translation>the line “</translation>
    </message>
    <message>
        <source>» не хватает чисел</source>
        <translation>” lacks numbers</translation>
    </message>
    <message>
        <source>лишний текст в строке «</source>
        <translation>extra text in the line “</translation>
    </message>
    <message>
        <source>неверный формат числа «</source>
        <translation>invalid number format “</translation>
    </message>
    <message>
        <source>число «</source>
        <translation>the number “</translation>
    </message>
    <message>
        <source>» вне пределов </source>
        <translation>” is out of the range </translation>
    </message>
    <message>
        <source>» вне пределов 0..65535</source>
        <translation>” is out of the range 0..65535</translation>
    </message>
    <message>
        <source>» не число с плавающей точкой</source>
        <translation>” is not a floating-point number</translation>
    </message>
    <message>
        <source>» вне пределов 0..</source>
        <translation>” is out of the range 0..</translation>
    </message>
</context>
<context>
    <name>Csv</name>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>часть пути не папка</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>на месте файла папка</source>
        <translation>a folder stands where the file should be</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>системная ошибка </source>
        <translation>system error </translation>
    </message>
    <message>
        <source>Файл &quot;</source>
        <translation>File &quot;</translation>
    </message>
    <message>
        <source>не удаётся создать файл</source>
        <translation>cannot create the file</translation>
    </message>
    <message>
        <source>ошибка записи в файл</source>
        <translation>error writing the file</translation>
    </message>
    <message>
        <source>не удаётся найти файл ссылки</source>
        <translation>cannot find the file the link leads to</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>не удаётся заменить файл</source>
        <translation>cannot replace the file</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>это не таблица наблюдения: первая строка не заголовок «tick,creatures,food,...,c47»</source>
        <translation>this is not an observation table: the first line is not the header “tick,creatures,food,...,c47”</translation>
    </message>
    <message>
        <source>в строке </source>
        <translation>the line has </translation>
    </message>
    <message>
        <source> значений, а должно быть </source>
        <translation> values, but should have </translation>
    </message>
    <message>
        <source>неверный формат числа «</source>
        <translation>invalid number format “</translation>
    </message>
    <message>
        <source>» в столбце </source>
        <translation>” in column </translation>
    </message>
    <message>
        <source>такт </source>
        <translation>tick </translation>
    </message>
    <message>
        <source> не больше предыдущего</source>
        <translation> is not greater than the one before</translation>
    </message>
    <message>
        <source>Чудиков </source>
        <translation>creatures </translation>
    </message>
    <message>
        <source>, а по цветам их </source>
        <translation>, but by colours </translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>в таблице нет ни одной строки данных</source>
        <translation>the table has no data row</translation>
    </message>
</context>
<context>
    <name>CurveDialog</name>
    <message>
        <source>Устанрвка выживания Чудиков.</source>
        <translation>Creatures&apos; survival setting.</translation>
    </message>
    <message>
        <source>Закончить настройку</source>
        <translation>Finish setting</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>это устройство, а не обычный файл</source>
        <translation>this is a device, not a regular file</translation>
    </message>
    <message>
        <source>это канал, а не обычный файл</source>
        <translation>this is a pipe, not a regular file</translation>
    </message>
    <message>
        <source>это сокет, а не обычный файл</source>
        <translation>this is a socket, not a regular file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>дисковая квота исчерпана</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>файл больше, чем позволено (ограничение размера файлов)</source>
        <translation>the file is larger than allowed (the file size limit)</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>часть пути не папка</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок подряд</source>
        <translation>too many symbolic links in a row</translation>
    </message>
    <message>
        <source>на месте файла папка</source>
        <translation>a folder stands where the file should be</translation>
    </message>
    <message>
        <source>такой файл уже есть</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>файл или папка заняты</source>
        <translation>the file or folder is busy</translation>
    </message>
    <message>
        <source>файл занят работающей программой</source>
        <translation>the file is busy: a running program uses it</translation>
    </message>
    <message>
        <source>файлы на разных дисках</source>
        <translation>the files are on different disks</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>прервано сигналом</source>
        <translation>interrupted by a signal</translation>
    </message>
    <message>
        <source>нет такого устройства</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>файл не открыт</source>
        <translation>the file is not open</translation>
    </message>
    <message>
        <source>файловая система не поддерживает это действие</source>
        <translation>the file system does not support this operation</translation>
    </message>
    <message>
        <source>ресурс временно недоступен</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>файл слишком велик для этой программы</source>
        <translation>the file is too large for this program</translation>
    </message>
    <message>
        <source>системная ошибка </source>
        <translation>system error </translation>
    </message>
    <message>
        <source>не удаётся открыть файл</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <source>не удаётся создать файл</source>
        <translation>cannot create the file</translation>
    </message>
    <message>
        <source>ошибка записи в файл</source>
        <translation>error writing the file</translation>
    </message>
    <message>
        <source>не удаётся заменить файл</source>
        <translation>cannot replace the file</translation>
    </message>
    <message>
        <source>ошибка чтения файла</source>
        <translation>error reading the file</translation>
    </message>
    <message>
        <source>файл больше </source>
        <translation>the file is larger than </translation>
    </message>
    <message>
        <source> ГиБ</source>
        <translation> GiB</translation>
    </message>
    <message>
        <source> МиБ</source>
        <translation> MiB</translation>
    </message>
    <message>
        <source> байт</source>
        <translation> bytes</translation>
    </message>
</context>
<context>
    <name>LabCharts</name>
    <message>
        <source>средний цвет</source>
        <translation>mean colour</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>условие</source>
        <translation>condition</translation>
    </message>
    <message>
        <source>условия</source>
        <translation>conditions</translation>
    </message>
    <message>
        <source>условий</source>
        <translation>conditions</translation>
    </message>
    <message>
        <source>повтор</source>
        <translation>replicate</translation>
    </message>
    <message>
        <source>повтора</source>
        <translation>replicates</translation>
    </message>
    <message>
        <source>повторов</source>
        <translation>replicates</translation>
    </message>
    <message>
        <source> в каждом; образец — «</source>
        <translation> in each; the reference is “</translation>
    </message>
    <message>
        <source>». Линия — среднее по повторам, полоса — его 95 % доверительный интервал, тонкие линии — отдельные повторы.</source>
        <translation>”. Line: the mean over the replicates, band: its 95 % confidence interval, thin lines: single replicates.</translation>
    </message>
    <message>
        <source>Средний цвет по тактам</source>
        <translation>Mean colour by ticks</translation>
    </message>
    <message>
        <source>Средний цвет по поколениям</source>
        <translation>Mean colour by generations</translation>
    </message>
    <message>
        <source>такт</source>
        <translation>tick</translation>
    </message>
    <message>
        <source>поколений прошло (оценка)</source>
        <translation>generations passed (estimate)</translation>
    </message>
    <message>
        <source>Средний цвет в конце прогонов</source>
        <translation>Mean colour at the end of the runs</translation>
    </message>
    <message>
        <source>когда</source>
        <translation>when</translation>
    </message>
    <message>
        <source>разность ± ош.</source>
        <translation>difference ± s.e.</translation>
    </message>
    <message>
        <source>p (Уэлч)</source>
        <translation>p (Welch)</translation>
    </message>
    <message>
        <source>пары + / − / =</source>
        <translation>pairs + / − / =</translation>
    </message>
    <message>
        <source>p (знаки)</source>
        <translation>p (signs)</translation>
    </message>
    <message>
        <source>такт </source>
        <translation>tick </translation>
    </message>
    <message>
        <source>в конце</source>
        <translation>at the end</translation>
    </message>
    <message>
        <source>Сравнение с образцом «</source>
        <translation>Comparison with the reference “</translation>
    </message>
    <message>
        <source>Одно условие: сравнивать не с чем.</source>
        <translation>One condition: nothing to compare with.</translation>
    </message>
    <message>
        <source>Жирным — p (Уэлч) &lt; 0,05. Пары — повторы с одним зерном.</source>
        <translation>Bold: p (Welch) &lt; 0.05. Pairs: replicates with one seed.</translation>
    </message>
    <message>
        <source>… и ещё </source>
        <translation>… and </translation>
    </message>
    <message>
        <source>строка</source>
        <translation>more row</translation>
    </message>
    <message>
        <source>строки</source>
        <translation>more rows</translation>
    </message>
    <message>
        <source>строк</source>
        <translation>more rows</translation>
    </message>
    <message>
        <source> в contrasts.csv. </source>
        <translation> in contrasts.csv. </translation>
    </message>
    <message>
        <source>вымерли: </source>
        <translation>died out: </translation>
    </message>
    <message>
        <source> из </source>
        <translation> of </translation>
    </message>
</context>
<context>
    <name>LabFolder</name>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>в заголовке нет столбца «</source>
        <translation>the header has no column “</translation>
    </message>
    <message>
        <source>в строке </source>
        <translation>the line has </translation>
    </message>
    <message>
        <source> значений, а в заголовке </source>
        <translation> values, but the header has </translation>
    </message>
    <message>
        <source>неверное значение «</source>
        <translation>invalid value “</translation>
    </message>
    <message>
        <source>» в столбце «</source>
        <translation>” in column “</translation>
    </message>
    <message>
        <source>» в столбце «final_mean_colour»</source>
        <translation>” in column “final_mean_colour”</translation>
    </message>
    <message>
        <source>условия «</source>
        <translation>the condition “</translation>
    </message>
    <message>
        <source>» нет в сводке опыта</source>
        <translation>” is not in the lab&apos;s summary</translation>
    </message>
    <message>
        <source>прогон </source>
        <translation>run </translation>
    </message>
    <message>
        <source> встречается дважды</source>
        <translation> occurs twice</translation>
    </message>
    <message>
        <source>в таблице нет ни одной строки данных</source>
        <translation>the table has no data row</translation>
    </message>
</context>
<context>
    <name>LabStatistics</name>
    <message>
        <source>кавычка не закрыта до конца файла</source>
        <translation>a quotation mark is not closed before the end of the file</translation>
    </message>
    <message>
        <source>после закрывающей кавычки не запятая</source>
        <translation>no comma after a closing quotation mark</translation>
    </message>
    <message>
        <source>знак возврата каретки без перевода строки</source>
        <translation>a carriage return without a line feed</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>это не </source>
        <translation>this is not the </translation>
    </message>
    <message>
        <source>: первая строка не заголовок «</source>
        <translation>: the first line is not the header “</translation>
    </message>
    <message>
        <source>в строке </source>
        <translation>the line has </translation>
    </message>
    <message>
        <source> значений, а должно быть </source>
        <translation> values, but should have </translation>
    </message>
    <message>
        <source>неверное значение «</source>
        <translation>invalid value “</translation>
    </message>
    <message>
        <source>» в столбце </source>
        <translation>” in column </translation>
    </message>
    <message>
        <source>в таблице нет ни одной строки данных</source>
        <translation>the table has no data row</translation>
    </message>
    <message>
        <source>сводка опыта</source>
        <translation>lab&apos;s summary</translation>
    </message>
    <message>
        <source>живых прогонов </source>
        <translation>living runs </translation>
    </message>
    <message>
        <source> из </source>
        <translation> of </translation>
    </message>
    <message>
        <source>средний цвет, разброс и границы не сходятся с числом живых прогонов</source>
        <translation>the mean colour, the spread and the bounds do not agree with the number of living runs</translation>
    </message>
    <message>
        <source>такт </source>
        <translation>tick </translation>
    </message>
    <message>
        <source> не больше предыдущего</source>
        <translation> is not greater than the one before</translation>
    </message>
    <message>
        <source>строки условия «</source>
        <translation>the rows of the condition “</translation>
    </message>
    <message>
        <source>» идут не подряд</source>
        <translation>” are not in one block</translation>
    </message>
    <message>
        <source>таблица сравнений</source>
        <translation>table of contrasts</translation>
    </message>
    <message>
        <source>пар </source>
        <translation>pairs </translation>
    </message>
    <message>
        <source>, а выше, ниже и поровну вместе </source>
        <translation>, but above, below and equal together </translation>
    </message>
    <message>
        <source>средние цвета не сходятся с числом прогонов</source>
        <translation>the mean colours do not agree with the number of runs</translation>
    </message>
    <message>
        <source>p знакового теста не сходится с числом пар</source>
        <translation>the sign test&apos;s p does not agree with the number of pairs</translation>
    </message>
    <message>
        <source>образец «</source>
        <translation>the reference “</translation>
    </message>
    <message>
        <source>» не тот, что в первой строке</source>
        <translation>” is not the one of the first row</translation>
    </message>
</context>
<context>
    <name>LabWindow</name>
    <message>
        <source>Опыт</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Повторов:</source>
        <translation>Replicates:</translation>
    </message>
    <message>
        <source>Тактов:</source>
        <translation>Ticks:</translation>
    </message>
    <message>
        <source>Папка:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Условие:</source>
        <translation>Condition:</translation>
    </message>
    <message>
        <source>Изменения:</source>
        <translation>Changes:</translation>
    </message>
    <message>
        <source>Добавить условие</source>
        <translation>Add condition</translation>
    </message>
    <message>
        <source>Кривая...</source>
        <translation>Curve...</translation>
    </message>
    <message>
        <source>Добавить кривую</source>
        <translation>Add curve</translation>
    </message>
    <message>
        <source>Убрать условие</source>
        <translation>Remove condition</translation>
    </message>
    <message>
        <source>Открыть план...</source>
        <translation>Open plan...</translation>
    </message>
    <message>
        <source>Открыть план опыта</source>
        <translation>Open a lab plan</translation>
    </message>
    <message>
        <source>План опыта (*.ini);;Все файлы (*)</source>
        <translation>Lab plan (*.ini);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранить план...</source>
        <translation>Save plan...</translation>
    </message>
    <message>
        <source>Сохранить план опыта</source>
        <translation>Save the lab plan</translation>
    </message>
    <message>
        <source>План опыта (*.ini)</source>
        <translation>Lab plan (*.ini)</translation>
    </message>
    <message>
        <source>Открыть папку опыта...</source>
        <translation>Open lab folder...</translation>
    </message>
    <message>
        <source>Открыть опыт: его plan.ini</source>
        <translation>Open a lab: its plan.ini</translation>
    </message>
    <message>
        <source>План опыта (plan.ini)</source>
        <translation>Lab plan (plan.ini)</translation>
    </message>
    <message>
        <source>Сохранить график...</source>
        <translation>Save chart...</translation>
    </message>
    <message>
        <source>Сохранить график опыта</source>
        <translation>Save the lab&apos;s chart</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png);;Рисунок SVG (*.svg)</source>
        <translation>PNG picture (*.png);;SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>прогон </source>
        <translation>run </translation>
    </message>
    <message>
        <source>Начало прогона</source>
        <translation>Start of run</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>опыт</source>
        <translation>lab</translation>
    </message>
    <message>
        <source>Опыт из мира на экране.</source>
        <translation>A lab from the world on screen.</translation>
    </message>
    <message>
        <source>В плане нет ни одного условия.</source>
        <translation>The plan has no condition.</translation>
    </message>
    <message>
        <source>План: </source>
        <translation>Plan: </translation>
    </message>
    <message>
        <source>Опыт закончен: </source>
        <translation>The lab is finished: </translation>
    </message>
    <message>
        <source>Опыт не закончен, его можно продолжить: </source>
        <translation>The lab is not finished and can be resumed: </translation>
    </message>
    <message>
        <source>Графика ещё нет: ни один прогон не закончен.</source>
        <translation>No chart yet: no run has finished.</translation>
    </message>
    <message>
        <source>График не сохранён: </source>
        <translation>The chart was not saved: </translation>
    </message>
    <message>
        <source>В опыте нет прогона %1: их %2.</source>
        <translation>The lab has no run %1: it has %2.</translation>
    </message>
    <message>
        <source>Опыт продолжается...</source>
        <translation>The lab goes on...</translation>
    </message>
    <message>
        <source>Опыт идёт...</source>
        <translation>The lab is running...</translation>
    </message>
    <message>
        <source>%1: %2 из %3</source>
        <translation>%1: %2 of %3</translation>
    </message>
    <message>
        <source>Опыт закончен.</source>
        <translation>The lab is finished.</translation>
    </message>
    <message>
        <source>Опыт остановлен; готовые прогоны сохранены в папке, его можно продолжить.</source>
        <translation>The lab is stopped; the finished runs are kept in the folder, it can be resumed.</translation>
    </message>
    <message>
        <source>Опыт не удался.</source>
        <translation>The lab failed.</translation>
    </message>
    <message>
        <source>Конец прогона</source>
        <translation>End of run</translation>
    </message>
    <message>
        <source>Конца прогона %1 нет в папке опыта: она записана программой, которая концы прогонов не сохраняла. Начало прогона открыть можно.</source>
        <translation>The end of run %1 is not in the lab folder: it was written by a program that did not keep the ends of runs. The start of the run can be opened.</translation>
    </message>
    <message>
        <source>Прогон %1 ещё не закончен: его конец будет в папке опыта, когда прогон закончится.</source>
        <translation>Run %1 has not finished yet: its end will be in the lab folder once the run finishes.</translation>
    </message>
    <message>
        <source>Прогон %1 не закончен: опыт остановлен, не удался или ещё не запущен. Когда опыт продолжится и прогон закончится, его конец будет в папке опыта.</source>
        <translation>Run %1 has not finished: the lab was paused, failed or has not been started. Once the lab goes on and the run finishes, its end will be in the lab folder.</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Тирхан.</source>
        <translation>Tirhan.</translation>
    </message>
    <message>
        <source>Не удаётся записать рисунок в файл &quot;%1&quot; (%2)</source>
        <translation>Cannot write the picture to the file &quot;%1&quot; (%2)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Тирхан.</source>
        <translation>Tirhan.</translation>
    </message>
    <message>
        <source>Сохранение картинки...</source>
        <translation>Saving the picture...</translation>
    </message>
    <message>
        <source>Bнимание...</source>
        <translation>Attention...</translation>
    </message>
    <message>
        <source>Все Чудики вымерли!</source>
        <translation>All the creatures have died out!</translation>
    </message>
    <message>
        <source>Действия</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Наблюдение</source>
        <translation>Observation</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Закончить настройку</source>
        <translation>Finish setting</translation>
    </message>
    <message>
        <source>Покормить!</source>
        <translation>Feed!</translation>
    </message>
    <message>
        <source>Закончить просмотр</source>
        <translation>Finish viewing</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Кормежка</source>
        <translation>Feeding</translation>
    </message>
    <message>
        <source>Очистить дно то корма</source>
        <translation>Clear the bottom of food</translation>
    </message>
    <message>
        <source>Скорость роста корма...</source>
        <translation>Food growth speed...</translation>
    </message>
    <message>
        <source>Покормить Чудиков...</source>
        <translation>Feed the creatures...</translation>
    </message>
    <message>
        <source>Корм не растёт</source>
        <translation>Food does not grow</translation>
    </message>
    <message>
        <source>Время суток</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Ночь</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Менять сутки автоматически</source>
        <translation>Change day and night automatically</translation>
    </message>
    <message>
        <source>Чудища</source>
        <translation>Monsters</translation>
    </message>
    <message>
        <source>Аппетит Чудищ...</source>
        <translation>Monsters&apos; appetite...</translation>
    </message>
    <message>
        <source>Чудища не хочтят есть</source>
        <translation>Monsters do not want to eat</translation>
    </message>
    <message>
        <source>Чудики</source>
        <translation>Creatures</translation>
    </message>
    <message>
        <source>Аппетит Чудиков...</source>
        <translation>Creatures&apos; appetite...</translation>
    </message>
    <message>
        <source>Чудики не хотят есть</source>
        <translation>Creatures do not want to eat</translation>
    </message>
    <message>
        <source>Строго половинное деление</source>
        <translation>Strictly halving division</translation>
    </message>
    <message>
        <source>Настройка амплитуды мутации...</source>
        <translation>Mutation amplitude setting...</translation>
    </message>
    <message>
        <source>Сообщить чудикам скорость</source>
        <translation>Give the creatures speed</translation>
    </message>
    <message>
        <source>Настройка времени голодания...</source>
        <translation>Starvation time setting...</translation>
    </message>
    <message>
        <source>Интенсивность тирхана...</source>
        <translation>Tirhan intensity...</translation>
    </message>
    <message>
        <source>Другие</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Перезапуск</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Показывать подводный мир</source>
        <translation>Show the underwater world</translation>
    </message>
    <message>
        <source>Озвучка</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Показывать Чудищ</source>
        <translation>Show the Monsters</translation>
    </message>
    <message>
        <source>Посмотреть гамму чудиков</source>
        <translation>View the creatures&apos; palette</translation>
    </message>
    <message>
        <source>Ничего не рисовать</source>
        <translation>Draw nothing</translation>
    </message>
    <message>
        <source>Показывать зону опасности</source>
        <translation>Show the danger zone</translation>
    </message>
    <message>
        <source>Сохранить картинку в файл...</source>
        <translation>Save the picture to a file...</translation>
    </message>
    <message>
        <source>Сохранить состояние планеты...</source>
        <translation>Save the planet&apos;s state...</translation>
    </message>
    <message>
        <source>Загрузить состояние планеты...</source>
        <translation>Load a planet&apos;s state...</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Окно наблюдения...</source>
        <translation>Observation window...</translation>
    </message>
    <message>
        <source>Опыт...</source>
        <translation>Lab...</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Один шаг</source>
        <translation>One step</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>1 такт в секунду</source>
        <translation>1 tick a second</translation>
    </message>
    <message>
        <source>4 такта в секунду</source>
        <translation>4 ticks a second</translation>
    </message>
    <message>
        <source>16 тактов в секунду</source>
        <translation>16 ticks a second</translation>
    </message>
    <message>
        <source>64 такта в секунду</source>
        <translation>64 ticks a second</translation>
    </message>
    <message>
        <source>256 тактов в секунду</source>
        <translation>256 ticks a second</translation>
    </message>
    <message>
        <source>1024 такта в секунду</source>
        <translation>1024 ticks a second</translation>
    </message>
    <message>
        <source>Предельная</source>
        <translation>Utmost</translation>
    </message>
    <message>
        <source>Сохранить данные наблюдения (CSV)...</source>
        <translation>Save the observation data (CSV)...</translation>
    </message>
    <message>
        <source>Сохранить график...</source>
        <translation>Save chart...</translation>
    </message>
    <message>
        <source>Сохранить эксперимент...</source>
        <translation>Save experiment...</translation>
    </message>
    <message>
        <source>Вызов справки.</source>
        <translation>Open the help.</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>ObservationRecord</name>
    <message>
        <source>в строке образца должно быть шесть чисел и пары «цвет число», а их </source>
        <translation>a sample line must hold six numbers and pairs “colour count”, but holds </translation>
    </message>
    <message>
        <source>образец такта </source>
        <translation>the sample of tick </translation>
    </message>
    <message>
        <source> стоит там, где ждали такт </source>
        <translation> stands where tick was expected: </translation>
    </message>
    <message>
        <source>число </source>
        <translation>the number </translation>
    </message>
    <message>
        <source> в образце такта </source>
        <translation> in the sample of tick </translation>
    </message>
    <message>
        <source> слишком велико</source>
        <translation> is too large</translation>
    </message>
    <message>
        <source>цвет </source>
        <translation>colour </translation>
    </message>
    <message>
        <source> вне пределов или не по порядку</source>
        <translation> is out of range or out of order</translation>
    </message>
    <message>
        <source>число Чудиков цвета </source>
        <translation>the number of creatures of colour </translation>
    </message>
    <message>
        <source> вне пределов 1..65535</source>
        <translation> is out of the range 1..65535</translation>
    </message>
    <message>
        <source>в образце такта </source>
        <translation>in the sample of tick </translation>
    </message>
    <message>
        <source> Чудиков </source>
        <translation> creatures </translation>
    </message>
    <message>
        <source>, а по цветам </source>
        <translation>, but by colours </translation>
    </message>
    <message>
        <source>образцов должно быть </source>
        <translation>there must be samples: </translation>
    </message>
    <message>
        <source> (такт </source>
        <translation> (tick </translation>
    </message>
    <message>
        <source>, шаг </source>
        <translation>, step </translation>
    </message>
    <message>
        <source>), а не </source>
        <translation>), not </translation>
    </message>
    <message>
        <source>запись Чудика </source>
        <translation>the creature record </translation>
    </message>
    <message>
        <source>: номер 0, повторяется или стоит не по порядку</source>
        <translation>: number 0, repeated or out of order</translation>
    </message>
    <message>
        <source>: нет записи родителя </source>
        <translation>: there is no record of the parent </translation>
    </message>
    <message>
        <source>: поколение </source>
        <translation>: generation </translation>
    </message>
    <message>
        <source>, а по родителю </source>
        <translation>, but by the parent </translation>
    </message>
    <message>
        <source>: число вне пределов</source>
        <translation>: a number out of range</translation>
    </message>
    <message>
        <source>: живой Чудик с тактом гибели </source>
        <translation>: a living creature with the tick of death </translation>
    </message>
    <message>
        <source>живых Чудиков </source>
        <translation>living creatures </translation>
    </message>
    <message>
        <source>, а в мире </source>
        <translation>, but in the world </translation>
    </message>
    <message>
        <source>Чудик </source>
        <translation>creature </translation>
    </message>
    <message>
        <source>: запись </source>
        <translation>: record </translation>
    </message>
    <message>
        <source> не живая, её нет или она уже названа</source>
        <translation> is not living, missing or already named</translation>
    </message>
    <message>
        <source>следующий номер записи </source>
        <translation>the next record number </translation>
    </message>
    <message>
        <source> уже занят</source>
        <translation> is already taken</translation>
    </message>
    <message>
        <source>следующий номер записи не может быть 0</source>
        <translation>the next record number cannot be 0</translation>
    </message>
    <message>
        <source>нет записи выбранного Чудика </source>
        <translation>there is no record of the selected creature </translation>
    </message>
    <message>
        <source>живая запись </source>
        <translation>the living record </translation>
    </message>
    <message>
        <source> не названа среди живых</source>
        <translation> is not named among the living</translation>
    </message>
    <message>
        <source>запись </source>
        <translation>record </translation>
    </message>
    <message>
        <source> ничем не удержана</source>
        <translation> is held by nothing</translation>
    </message>
    <message>
        <source>неизвестная версия истории наблюдения: </source>
        <translation>unknown version of the observation history: </translation>
    </message>
    <message>
        <source>шаг образцов </source>
        <translation>the samples&apos; step </translation>
    </message>
    <message>
        <source> не степень двойки</source>
        <translation> is not a power of two</translation>
    </message>
    <message>
        <source>число «</source>
        <translation>the number “</translation>
    </message>
    <message>
        <source>» вне пределов 0..1</source>
        <translation>” is out of the range 0..1</translation>
    </message>
    <message>
        <source>не меньше </source>
        <translation>at least </translation>
    </message>
    <message>
        <source>история с шагом образцов 1 пишется в версии 1</source>
        <translation>a history with a sample step of 1 is written in version 1</translation>
    </message>
    <message>
        <source>частота первых образцов </source>
        <translation>the step of the first samples </translation>
    </message>
</context>
<context>
    <name>ObservationTexts</name>
    <message>
        <source>такт</source>
        <translation>tick</translation>
    </message>
    <message>
        <source>такта</source>
        <translation>ticks</translation>
    </message>
    <message>
        <source>тактов</source>
        <translation>ticks</translation>
    </message>
    <message>
        <source>Наблюдение</source>
        <translation>Observation</translation>
    </message>
    <message>
        <source>Такт: %1</source>
        <translation>Tick: %1</translation>
    </message>
    <message>
        <source>Мир: %1</source>
        <translation>World: %1</translation>
    </message>
    <message>
        <source>идёт</source>
        <translation>running</translation>
    </message>
    <message>
        <source>пауза</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>остановлено: мир не загружен</source>
        <translation>stopped: no world loaded</translation>
    </message>
    <message>
        <source>все Чудики вымерли</source>
        <translation>all the creatures died out</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Остановить, когда...</source>
        <translation>Stop when...</translation>
    </message>
    <message>
        <source>когда все вымерли</source>
        <translation>when all died out</translation>
    </message>
    <message>
        <source>и когда: dominant:P, population&gt;=X, population&lt;=X, ticks:N</source>
        <translation>and when: dominant:P, population&gt;=X, population&lt;=X, ticks:N</translation>
    </message>
    <message>
        <source>Условия через пробел, как у tirhan-sim run --until: dominant:60 (один цвет — не меньше 60 % Чудиков), population&gt;=200, population&lt;=10, ticks:100000 (такт от начала истории). Каждое останавливает мир один раз; Enter применяет.</source>
        <translation>Conditions apart by spaces, as tirhan-sim run --until takes them: dominant:60 (one colour holds at least 60 % of the creatures), population&gt;=200, population&lt;=10, ticks:100000 (the tick from the start of the history). Each stops the world once; Enter applies them.</translation>
    </message>
    <message>
        <source>Условие не принято: %1</source>
        <translation>Condition not accepted: %1</translation>
    </message>
    <message>
        <source>Остановлено на такте %1: все Чудики вымерли.</source>
        <translation>Stopped at tick %1: all the creatures died out.</translation>
    </message>
    <message>
        <source>Остановлено на такте %1: выполнено условие «%2».</source>
        <translation>Stopped at tick %1: the condition “%2” holds.</translation>
    </message>
    <message>
        <source>История начата заново в %1: %2.</source>
        <translation>The history started anew at %1: %2.</translation>
    </message>
    <message>
        <source>новый мир</source>
        <translation>a new world</translation>
    </message>
    <message>
        <source>загружена планета «%1»</source>
        <translation>the planet “%1” loaded</translation>
    </message>
    <message>
        <source>История продолжена в %1 из эксперимента «%2».</source>
        <translation>The history continued at %1 from the experiment “%2”.</translation>
    </message>
    <message>
        <source>Истории пока нет: начните мир в окне «Ввод...».</source>
        <translation>No history yet: start a world in the window “Input...”.</translation>
    </message>
    <message>
        <source>В истории %1, шаг %2.</source>
        <translation>The history holds %1, step %2.</translation>
    </message>
    <message>
        <source>точка</source>
        <translation>point</translation>
    </message>
    <message>
        <source>точки</source>
        <translation>points</translation>
    </message>
    <message>
        <source>точек</source>
        <translation>points</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Чудик</source>
        <translation>Creature</translation>
    </message>
    <message>
        <source>Ещё графики</source>
        <translation>More charts</translation>
    </message>
    <message>
        <source>Щелчок по Чудику выбирает его. F11: во весь экран, Esc: обратно.</source>
        <translation>A click on a creature selects it. F11: full screen, Esc: back.</translation>
    </message>
    <message>
        <source>Гамма с номерами</source>
        <translation>Palette with numbers</translation>
    </message>
    <message>
        <source>Цвета Чудиков с их номерами: по ним цвет называют числом от 0 до 47.</source>
        <translation>The creatures&apos; colours with their numbers: by them a colour is named by a number from 0 to 47.</translation>
    </message>
    <message>
        <source>Числа Чудиков вместо долей</source>
        <translation>Numbers of creatures instead of shares</translation>
    </message>
    <message>
        <source>Цвет %1: %2, %3 населения; шанс уцелеть у дна %4</source>
        <translation>Colour %1: %2, %3 of the population; chance to be spared near the bottom %4</translation>
    </message>
    <message>
        <source>Чудика</source>
        <translation>creatures</translation>
    </message>
    <message>
        <source>Чудиков</source>
        <translation>creatures</translation>
    </message>
    <message>
        <source>, за поколение %1</source>
        <translation>, per generation %1</translation>
    </message>
    <message>
        <source>весь ход</source>
        <translation>whole run</translation>
    </message>
    <message>
        <source>Показать весь ход опыта (колесо мыши над графиком приближает, перетаскивание сдвигает)</source>
        <translation>Show the whole run (the mouse wheel over a chart zooms, dragging moves)</translation>
    </message>
    <message>
        <source>время в тактах</source>
        <translation>time in ticks</translation>
    </message>
    <message>
        <source>время в поколениях (оценка)</source>
        <translation>time in generations (estimate)</translation>
    </message>
    <message>
        <source>шанс за проход у дна</source>
        <translation>chance per pass near the bottom</translation>
    </message>
    <message>
        <source>шанс за поколение</source>
        <translation>chance per generation</translation>
    </message>
    <message>
        <source>Шанс уцелеть за один проход у дна или за целое поколение: за один проход, возведённый в степень числа проходов у дна за поколение (оценка по скорости Чудиков и по рождениям)</source>
        <translation>The chance to be spared in one pass near the bottom or in a whole generation: the chance per pass to the power of the passes a generation brings (estimated from the creatures&apos; speed and the births)</translation>
    </message>
    <message>
        <source>Выбранный Чудик</source>
        <translation>Selected creature</translation>
    </message>
    <message>
        <source>Щёлкните левой кнопкой мыши по Чудику в окне мира, и здесь появится он сам и его предки.</source>
        <translation>Click a creature in the world with the left mouse button, and it appears here with its ancestors.</translation>
    </message>
    <message>
        <source>Чудик № %1</source>
        <translation>Creature no. %1</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>%1 (наибольший %2)</source>
        <translation>%1 (largest %2)</translation>
    </message>
    <message>
        <source>Часы голода</source>
        <translation>Hunger clock</translation>
    </message>
    <message>
        <source>%1 (похудеет через %2, дальше каждые %3 без еды)</source>
        <translation>%1 (shrinks in %2, then every %3 without food)</translation>
    </message>
    <message>
        <source>%1 вправо, %2 вниз (пикселей за такт)</source>
        <translation>%1 right, %2 down (pixels a tick)</translation>
    </message>
    <message>
        <source>В зоне опасности</source>
        <translation>In the danger zone</translation>
    </message>
    <message>
        <source>Его ест Чудище</source>
        <translation>A Monster is eating it</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Возраст</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>%1 (жил с начала истории)</source>
        <translation>%1 (lived since the start of the history)</translation>
    </message>
    <message>
        <source>Поколение</source>
        <translation>Generation</translation>
    </message>
    <message>
        <source>первое (был в мире с начала истории)</source>
        <translation>first (in the world since the start of the history)</translation>
    </message>
    <message>
        <source>Детей</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>Поел раз</source>
        <translation>Times eaten</translation>
    </message>
    <message>
        <source>родословная известна с такта %1</source>
        <translation>ancestry known since tick %1</translation>
    </message>
    <message>
        <source>Предки, от первого поколения к нему:</source>
        <translation>Ancestors, from the first generation to it:</translation>
    </message>
    <message>
        <source>нет: он из первого поколения</source>
        <translation>none: it is of the first generation</translation>
    </message>
    <message>
        <source>поколение %1: цвет %2</source>
        <translation>generation %1: colour %2</translation>
    </message>
    <message>
        <source>Съеден Чудищем на такте %1.</source>
        <translation>Eaten by a Monster at tick %1.</translation>
    </message>
    <message>
        <source>Умер от голода на такте %1.</source>
        <translation>Starved at tick %1.</translation>
    </message>
    <message>
        <source>Жив.</source>
        <translation>Alive.</translation>
    </message>
    <message>
        <source>Сохранение эксперимента...</source>
        <translation>Saving the experiment...</translation>
    </message>
    <message>
        <source>Эксперименты &quot;Тирхана&quot; (*.yelt);;Все файлы (*)</source>
        <translation>Tirhan experiments (*.yelt);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранение данных наблюдения...</source>
        <translation>Saving the observation data...</translation>
    </message>
    <message>
        <source>Сохранить CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>Сохранение графика...</source>
        <translation>Saving the chart...</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Все файлы (*)</source>
        <translation>PNG picture (*.png);;SVG picture (*.svg);;All files (*)</translation>
    </message>
    <message>
        <source>Не удаётся записать график в файл &quot;%1&quot;</source>
        <translation>Cannot write the chart to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Вернуться к этому моменту</source>
        <translation>Go back to this moment</translation>
    </message>
    <message>
        <source>Щелчок по графику выбирает такт на оси времени.</source>
        <translation>A click on a chart picks a tick on the time axis.</translation>
    </message>
    <message>
        <source>Выбран такт %1.</source>
        <translation>Tick %1 picked.</translation>
    </message>
    <message>
        <source>Выбран такт %1; ближайший сохранённый момент до него: такт %2.</source>
        <translation>Tick %1 picked; the nearest kept moment before it: tick %2.</translation>
    </message>
    <message>
        <source>Мир возвращён к такту %1 (с такта %2); прежний ход событий показан бледно.</source>
        <translation>The world went back to tick %1 (from tick %2); the earlier course of events is shown pale.</translation>
    </message>
    <message>
        <source>Сейчас вернуться нельзя: сначала закройте открытое окно сообщения.</source>
        <translation>Going back is not possible now: first close the open message box.</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv);;Таблица CSV с «;» и десятичной запятой (*.csv);;Все файлы (*)</source>
        <translation>CSV table (*.csv);;CSV table with “;” and decimal commas (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Таблица CSV с «;» и десятичной запятой (*.csv)</source>
        <translation>CSV table with “;” and decimal commas (*.csv)</translation>
    </message>
</context>
<context>
    <name>OutputCheck</name>
    <message>
        <source>часть пути не папка</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>имя файла кончается косой чертой</source>
        <translation>the file name ends with a slash</translation>
    </message>
    <message>
        <source>это файл, а не папка</source>
        <translation>this is a file, not a folder</translation>
    </message>
    <message>
        <source>в папке &quot;</source>
        <translation>the folder &quot;</translation>
    </message>
    <message>
        <source>&quot; нельзя создавать файлы (</source>
        <translation>&quot; does not take new files (</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>это входной файл команды</source>
        <translation>this is an input file of the command</translation>
    </message>
    <message>
        <source>туда же пишет </source>
        <translation>the same place is written by </translation>
    </message>
    <message>
        <source>другой выход команды</source>
        <translation>another output of the command</translation>
    </message>
</context>
<context>
    <name>PlanetFile</name>
    <message>
        <source>ошибка чтения файла</source>
        <translation>error reading the file</translation>
    </message>
    <message>
        <source>неверный формат числа «</source>
        <translation>invalid number format “</translation>
    </message>
    <message>
        <source>число «</source>
        <translation>the number “</translation>
    </message>
    <message>
        <source>» вне допустимого диапазона</source>
        <translation>” is out of the allowed range</translation>
    </message>
    <message>
        <source>файл кончился раньше времени: прочитано </source>
        <translation>the file ended too early: read </translation>
    </message>
    <message>
        <source>значение</source>
        <translation>value</translation>
    </message>
    <message>
        <source>значения</source>
        <translation>values</translation>
    </message>
    <message>
        <source>значений</source>
        <translation>values</translation>
    </message>
    <message>
        <source> из </source>
        <translation> of </translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>Файл &quot;</source>
        <translation>File &quot;</translation>
    </message>
    <message>
        <source>, строка </source>
        <translation>, line </translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>байта</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>байт</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>КБ</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>ТБ</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Страница справки не найдена&lt;/h3&gt;&lt;p&gt;Нет файла %1.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;The help page was not found&lt;/h3&gt;&lt;p&gt;There is no file %1.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Внимание, ошибка...</source>
        <translation>Attention, error...</translation>
    </message>
    <message>
        <source>Тирхан.</source>
        <translation>Tirhan.</translation>
    </message>
    <message>
        <source>Файлы &quot;Тирхана&quot; (*.yelt);;Все файлы (*)</source>
        <translation>Tirhan files (*.yelt);;All files (*)</translation>
    </message>
    <message>
        <source>Точечный рисунок (*.bmp);;Рисунок PNG (*.png);;Все файлы (*)</source>
        <translation>Bitmap picture (*.bmp);;PNG picture (*.png);;All files (*)</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>tirhan: недостаточно памяти
</source>
        <translation>tirhan: out of memory
</translation>
    </message>
</context>
<context>
    <name>Runner</name>
    <message>
        <source>не удаётся закодировать PNG</source>
        <translation>cannot encode the PNG</translation>
    </message>
    <message>
        <source>Папка &quot;</source>
        <translation>Folder &quot;</translation>
    </message>
    <message>
        <source>Все Чудики вымерли!
</source>
        <translation>All the creatures have died out!
</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>this is not a folder</translation>
    </message>
    <message>
        <source>условия «</source>
        <translation>the conditions “</translation>
    </message>
    <message>
        <source>» и «</source>
        <translation>” and “</translation>
    </message>
    <message>
        <source>» не те, что в сводке опыта</source>
        <translation>” are not those of the lab&apos;s summary</translation>
    </message>
    <message>
        <source>нет таблицы прогона </source>
        <translation>there is no table of run </translation>
    </message>
    <message>
        <source>две таблицы прогона </source>
        <translation>two tables of run </translation>
    </message>
    <message>
        <source>строка без CR LF</source>
        <translation>a line without CR LF</translation>
    </message>
    <message>
        <source>не тот заголовок</source>
        <translation>not the same header</translation>
    </message>
    <message>
        <source>строка не этого участка</source>
        <translation>a row not of this shard</translation>
    </message>
    <message>
        <source>в участках </source>
        <translation>the shards hold </translation>
    </message>
    <message>
        <source> прогонов из </source>
        <translation> runs of </translation>
    </message>
    <message>
        <source>Остановлено сигналом </source>
        <translation>Stopped by signal </translation>
    </message>
    <message>
        <source> после такта </source>
        <translation> after tick </translation>
    </message>
    <message>
        <source> из </source>
        <translation> of </translation>
    </message>
    <message>
        <source>: ничего не записано, &quot;</source>
        <translation>: nothing written, &quot;</translation>
    </message>
    <message>
        <source> и &quot;</source>
        <translation> and &quot;</translation>
    </message>
    <message>
        <source> остались как были
</source>
        <translation> stayed as they were
</translation>
    </message>
    <message>
        <source>: недостаточно памяти
</source>
        <translation>: out of memory
</translation>
    </message>
    <message>
        <source>сигнал </source>
        <translation>signal </translation>
    </message>
    <message>
        <source>не удаётся запустить ни одного потока (</source>
        <translation>cannot start a single thread (</translation>
    </message>
    <message>
        <source>: недостаточно памяти</source>
        <translation>: out of memory</translation>
    </message>
    <message>
        <source>: готово </source>
        <translation>: finished </translation>
    </message>
    <message>
        <source> прогонов, они сохранены в &quot;</source>
        <translation> runs, they are kept in &quot;</translation>
    </message>
    <message>
        <source>&quot;. Продолжить:
  </source>
        <translation>&quot;. To go on:
  </translation>
    </message>
    <message>
        <source>не удаётся создать (</source>
        <translation>cannot be created (</translation>
    </message>
    <message>
        <source>рядом осталась прерванная замена &quot;</source>
        <translation>an interrupted replacement is left beside it &quot;</translation>
    </message>
    <message>
        <source>&quot;: --resume продолжит её, или удалите её</source>
        <translation>&quot;: --resume goes on with it, or remove it</translation>
    </message>
    <message>
        <source>в ней уже есть файлы; --resume продолжит прерванный в ней прогон, --replace заменит её целиком по окончании</source>
        <translation>it already holds files; --resume goes on with the run interrupted in it, --replace replaces it whole at the end</translation>
    </message>
    <message>
        <source>на диске нет места для </source>
        <translation>no room on the disk for </translation>
    </message>
    <message>
        <source> прогонов: нужно не меньше </source>
        <translation> runs: at least </translation>
    </message>
    <message>
        <source> МиБ, свободно </source>
        <translation> MiB needed, free </translation>
    </message>
    <message>
        <source> МиБ</source>
        <translation> MiB</translation>
    </message>
    <message>
        <source>не удаётся создать файл (</source>
        <translation>cannot create the file (</translation>
    </message>
    <message>
        <source>в ней нет прогона, который можно продолжить (нет manifest.txt)</source>
        <translation>it holds no run to go on with (no manifest.txt)</translation>
    </message>
    <message>
        <source>в ней другой прогон: manifest.txt не совпадает с этой командой</source>
        <translation>it holds another run: manifest.txt does not match this command</translation>
    </message>
    <message>
        <source>в ней нет ни runs.partial.csv, ни runs.csv</source>
        <translation>it holds neither runs.partial.csv nor runs.csv</translation>
    </message>
    <message>
        <source>не удаётся открыть файл</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <source>ошибка чтения файла</source>
        <translation>error reading the file</translation>
    </message>
    <message>
        <source>ошибка записи в файл</source>
        <translation>error writing the file</translation>
    </message>
    <message>
        <source>не удаётся заменить файл</source>
        <translation>cannot replace the file</translation>
    </message>
    <message>
        <source>не удаётся заменить папку</source>
        <translation>cannot replace the folder</translation>
    </message>
    <message>
        <source>tirhan-sim: недостаточно памяти
</source>
        <translation>tirhan-sim: out of memory
</translation>
    </message>
    <message>
        <source>не удаётся удалить файл</source>
        <translation>cannot delete the file</translation>
    </message>
</context>
<context>
    <name>Scene</name>
    <message>
        <source>Не удаётся открыть файл &quot;</source>
        <translation>Cannot open the file &quot;</translation>
    </message>
    <message>
        <source>Файл &quot;</source>
        <translation>The file &quot;</translation>
    </message>
    <message>
        <source>&quot; не является правильным рисунком</source>
        <translation>&quot; is not a valid picture</translation>
    </message>
    <message>
        <source>Запас корма: </source>
        <translation>Food stock: </translation>
    </message>
    <message>
        <source>Чудиков: </source>
        <translation>Creatures: </translation>
    </message>
    <message>
        <source>Умерло: </source>
        <translation>Died: </translation>
    </message>
    <message>
        <source>не удаётся закодировать рисунок</source>
        <translation>cannot encode the picture</translation>
    </message>
</context>
<context>
    <name>SettingBars</name>
    <message>
        <source>Неверный формат числа!</source>
        <translation>Invalid number format!</translation>
    </message>
    <message>
        <source>Слишком много еды!</source>
        <translation>Too much food!</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Период роста корма</source>
        <translation>Food growth period</translation>
    </message>
    <message>
        <source>Аппетит Чудиков</source>
        <translation>Creatures&apos; appetite</translation>
    </message>
    <message>
        <source>Аппетит Чудищ</source>
        <translation>Monsters&apos; appetite</translation>
    </message>
    <message>
        <source>Амплитуда мутации</source>
        <translation>Mutation amplitude</translation>
    </message>
    <message>
        <source>Время голодания</source>
        <translation>Starvation time</translation>
    </message>
    <message>
        <source>Неверный формат числа!</source>
        <translation>Invalid number format!</translation>
    </message>
    <message>
        <source>Значение переключателя: 0 или 1!</source>
        <translation>A switch&apos;s value: 0 or 1!</translation>
    </message>
    <message>
        <source>Кривая выживания: от 0 до %1!</source>
        <translation>Survival curve: from 0 to %1!</translation>
    </message>
    <message>
        <source>%1: от %2 до %3</source>
        <translation>%1: from %2 to %3</translation>
    </message>
    <message>
        <source> через %1</source>
        <translation> in steps of %1</translation>
    </message>
    <message>
        <source>Нет такой настройки «%1»!</source>
        <translation>No such setting “%1”!</translation>
    </message>
    <message>
        <source>Максимальный размер Чудиков меньше 3: аппетит Чудиков настроить нельзя!</source>
        <translation>The creatures&apos; maximum size is below 3: their appetite cannot be set!</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>Звуковой файл не открыт</source>
        <translation>The sound file is not open</translation>
    </message>
    <message>
        <source>Звуковой файл не загружен</source>
        <translation>The sound file is not loaded</translation>
    </message>
    <message>
        <source>Не удалось воспроизвести звук: </source>
        <translation>Could not play the sound: </translation>
    </message>
    <message>
        <source>Звук недоступен: приложение не запущено</source>
        <translation>Sound unavailable: the application is not running</translation>
    </message>
    <message>
        <source>Нет устройства вывода звука</source>
        <translation>No sound output device</translation>
    </message>
    <message>
        <source>Звук недоступен: не установлены модули GStreamer (gstreamer1.0-plugins-base и gstreamer1.0-plugins-good)</source>
        <translation>Sound unavailable: the GStreamer plug-ins are not installed (gstreamer1.0-plugins-base and gstreamer1.0-plugins-good)</translation>
    </message>
    <message>
        <source>Звуковой файл не найден: </source>
        <translation>Sound file not found: </translation>
    </message>
    <message>
        <source>длина звука неизвестна</source>
        <translation>the sound&apos;s length is unknown</translation>
    </message>
    <message>
        <source>файл не загрузился</source>
        <translation>the file did not load</translation>
    </message>
    <message>
        <source>Не удалось открыть звуковой файл </source>
        <translation>Could not open the sound file </translation>
    </message>
    <message>
        <source>Звук недоступен</source>
        <translation>Sound unavailable</translation>
    </message>
    <message>
        <source>Ошибка воспроизведения звука</source>
        <translation>Sound playback error</translation>
    </message>
    <message>
        <source>Нет звукового файла </source>
        <translation>No sound file </translation>
    </message>
</context>
<context>
    <name>StartDialog</name>
    <message>
        <source>Ввод...</source>
        <translation>Input...</translation>
    </message>
    <message>
        <source>Сколько Чудиков:</source>
        <translation>How many creatures:</translation>
    </message>
    <message>
        <source>Корм:</source>
        <translation>Food:</translation>
    </message>
    <message>
        <source>Максимальный размер:</source>
        <translation>Maximum size:</translation>
    </message>
    <message>
        <source>Строго половинное деление Чудиков</source>
        <translation>Strictly halving division of the creatures</translation>
    </message>
    <message>
        <source>Оk</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Загрузка из файла...</source>
        <translation>Load from file...</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>StartInput</name>
    <message>
        <source>Неверный формат числа!</source>
        <translation>Invalid number format!</translation>
    </message>
    <message>
        <source>Чудиков не должно быть больше 480!</source>
        <translation>There must be no more than 480 creatures!</translation>
    </message>
    <message>
        <source>Число Чудиков каждого цвета не должно превышать 30!</source>
        <translation>The number of creatures of each colour must not exceed 30!</translation>
    </message>
    <message>
        <source>Число Чудиков равно 0!</source>
        <translation>The number of creatures is 0!</translation>
    </message>
    <message>
        <source>Еды не должно быть больше 60000!</source>
        <translation>There must be no more than 60000 food!</translation>
    </message>
    <message>
        <source>Еды не должно быть меньше 0!</source>
        <translation>There must be no less than 0 food!</translation>
    </message>
    <message>
        <source>Размер чудиков не должен быть меньше 4 и больше 15!</source>
        <translation>The creatures&apos; size must be no less than 4 and no more than 15!</translation>
    </message>
</context>
</TS>
