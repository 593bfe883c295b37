<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
