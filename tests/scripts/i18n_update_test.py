#!/usr/bin/env python3
"""Checks of scripts/i18n-update: plural messages from Lfn / LKeyN, their forms per language,
and what happens when a key turns plural."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader = importlib.machinery.SourceFileLoader(
    "i18n_update", os.path.join(ROOT, "scripts", "i18n-update"))
spec = importlib.util.spec_from_loader("i18n_update", loader)
i18n = importlib.util.module_from_spec(spec)
loader.exec_module(i18n)


class PluralMessages(unittest.TestCase):
    def test_calls_with_a_count_make_plural_keys(self):
        code = '''
            L("甲"); Lf("%lld 天", {n});
            Lfn("%lld 项", {n}); LKeyN("%lld 个"
                                      "文件");
            Lfn ( "%lld 项", {m});  // twice, one key
            LfnPlainDigits("已写出 %lld 字节", {n});
        '''
        self.assertEqual(i18n.keys_in(code, "a.cpp"), [
            ("甲", False), ("%lld 天", False), ("%lld 项", True), ("%lld 个文件", True),
            ("%lld 项", True), ("已写出 %lld 字节", True)])

    def test_a_key_used_with_and_without_a_count_is_reported(self):
        with tempfile.TemporaryDirectory() as src:
            with open(os.path.join(src, "a.cpp"), "w", encoding="utf-8") as f:
                f.write('Lfn("%lld 项", {n}); L("乙");\n')
            with open(os.path.join(src, "b.cpp"), "w", encoding="utf-8") as f:
                f.write('Lf("%lld 项", {n});\n')
            keys, plural, both = i18n.extract([src])
        self.assertEqual(keys, ["%lld 项", "乙"])
        self.assertEqual(plural, {"%lld 项"})
        self.assertEqual(both, {"%lld 项"})

    def test_forms_per_language(self):
        for language, forms in (("en", 2), ("en_GB", 2), ("zh_Hans", 1), ("zh_Hant", 1),
                                ("fr", 2)):
            self.assertEqual(i18n.plural_forms(language), forms, language)

    def test_a_translation_turning_plural_fills_every_form_and_waits_for_them(self):
        old = [i18n.Message("%lld 项", "%lld items", "finished"),
               i18n.Message("乙", "B", "finished")]
        merged = i18n.merge(["%lld 项", "乙", "%lld 个"], old, {"%lld 项", "%lld 个"}, 2)
        items, b, new = merged
        self.assertEqual(items.forms, ["%lld items", "%lld items"])
        self.assertEqual(items.state, "unfinished")
        self.assertFalse(b.plural)
        self.assertEqual(new.forms, ["", ""])
        # A language with one form keeps its translation finished.
        old = [i18n.Message("%lld 项", "%lld 項", "finished")]
        (one,) = i18n.merge(["%lld 项"], old, {"%lld 项"}, 1)
        self.assertEqual((one.forms, one.state), (["%lld 項"], "finished"))
        # Back to a plain key: the general form stays.
        old = [i18n.Message("%lld 项", "", "finished", ["%lld item", "%lld items"])]
        (plain,) = i18n.merge(["%lld 项"], old, set(), 2)
        self.assertEqual((plain.plural, plain.translation), (False, "%lld items"))

    def test_plural_messages_survive_a_round_trip(self):
        messages = [
            i18n.Message("%lld 项", "", "finished", ["%lld item", "%lld <items>"]),
            i18n.Message("乙", "B & C", "finished"),
            i18n.Message("%lld 个", "", "unfinished", ["", ""]),
        ]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "sorvek_en.ts")
            with open(path, "w", encoding="utf-8") as f:
                f.write(i18n.render("en", messages))
            language, read = i18n.read_catalogue(path)
        self.assertEqual(language, "en")
        self.assertEqual([(m.source, m.forms, m.translation, m.state) for m in read], [
            ("%lld 项", ["%lld item", "%lld <items>"], "%lld item", "finished"),
            ("乙", None, "B & C", "finished"),
            ("%lld 个", ["", ""], "", "unfinished"),
        ])

    def test_every_form_is_checked_for_placeholders(self):
        good = i18n.Message("%lld 项 · %@", "", "finished", ["%lld item · %@", "%lld items · %@"])
        bad = i18n.Message("%lld 项", "", "finished", ["one item", "%lld items"])
        self.assertEqual(i18n.mismatches([good, bad]), [bad])


class Catalogues(unittest.TestCase):
    def test_each_thing_has_one_word_per_language(self):
        folder = os.path.join(ROOT, "resources", "translations")
        for name in sorted(os.listdir(folder)):
            if not (name.startswith("sorvek_") and name.endswith(".ts")):
                continue
            language, messages = i18n.read_catalogue(os.path.join(folder, name))
            found = [(m.source, variant) for m, variant, _ in
                     i18n.term_variants(language, messages)]
            self.assertEqual(found, [], name)

    def test_a_variant_is_found_in_any_form(self):
        messages = [i18n.Message("打开文件夹…", "打開檔案夾…", "finished"),
                    i18n.Message("%lld 个文件夹", "", "finished", ["%lld 個資料夾"]),
                    i18n.Message("文件管理器", "檔案管理員", "vanished")]
        self.assertEqual([(m.source, v) for m, v, _ in i18n.term_variants("zh_Hant", messages)],
                         [("打开文件夹…", "檔案夾")])
        self.assertEqual(i18n.term_variants("en", messages), [])


if __name__ == "__main__":
    unittest.main()
