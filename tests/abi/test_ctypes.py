#!/usr/bin/env python3
"""A host loaded through ctypes: create, fill, reset and release a record; version data;
entry functions with a null record; the free connectivity result before any test."""
import ctypes
import sys
import unittest

LIBRARY = sys.argv.pop(1) if len(sys.argv) > 1 else "libkantrel.so.9"


def utf16(text):
    if text is None:
        return None
    units = list(text.encode("utf-16-le"))
    words = [units[i] | (units[i + 1] << 8) for i in range(0, len(units), 2)] + [0]
    return (ctypes.c_ushort * len(words))(*words)


class BuildInformation(ctypes.Structure):
    _fields_ = [("version", ctypes.c_int32 * 4), ("reserved", ctypes.c_ubyte * 24)]


class ExportsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = ctypes.CDLL(LIBRARY)
        text = ctypes.POINTER(ctypes.c_ushort)
        rec = ctypes.c_void_p
        signatures = {
            "KTCreateInstance": (rec, []),
            "KTReleaseInstance": (None, [rec]),
            "KTResetAttributes": (None, [rec]),
            "KTSetProductInfo": (None, [rec, text, text, text, text, text, text, ctypes.c_ushort]),
            "KTSetUserInfo": (None, [rec, text, text, text, text, text]),
            "KTSetKanaUserInfo": (None, [rec, text, text, text]),
            "KTSetRegDataPath": (None, [rec, text]),
            "KTSetResourceLocation": (None, [rec, text, ctypes.c_int32]),
            "KTSetProductResourceValue": (None, [rec, ctypes.c_int32, text]),
            "KTSetUsage": (None, [rec, ctypes.c_int32]),
            "KTSetNoDynamic": (None, [rec, ctypes.c_ubyte]),
            "KTSetNoMarketingQuestion": (None, [rec, ctypes.c_ubyte]),
            "KTSetParentPID": (None, [rec, ctypes.c_int32]),
            "KTVoluntaryRegistration": (ctypes.c_int32, [rec]),
            "KTRegistrationOnly": (ctypes.c_int32, [rec]),
            "KTDetectInternet": (ctypes.c_int32, []),
            "zelqUtilBuildInformation": (ctypes.POINTER(BuildInformation), []),
            "zelqUtilVersionString": (ctypes.c_char_p, []),
            "zelqUtilVersionModifierString": (ctypes.c_char_p, []),
            "zelqUtilFrameworkVersionString": (ctypes.c_char_p, []),
        }
        for name, (restype, argtypes) in signatures.items():
            function = getattr(lib, name)
            function.restype = restype
            function.argtypes = argtypes
        cls.lib = lib

    def test_record_lifecycle(self):
        lib = self.lib
        record = lib.KTCreateInstance()
        self.assertTrue(record)
        lib.KTSetProductInfo(record, utf16("Kantrel Studio " * 10), utf16("KS"), utf16("en_US"),
                             utf16("2024"), utf16(""), None, ord("F"))
        lib.KTSetUserInfo(record, utf16("Ada"), utf16("Lovelace"), utf16("Analytical \U0001F600"), None, None)
        lib.KTSetKanaUserInfo(record, utf16("\u30a2\u30c0"), None, None)
        lib.KTSetRegDataPath(record, utf16("/tmp"))
        lib.KTSetResourceLocation(record, utf16("/tmp/en_US"), -1)
        lib.KTSetProductResourceValue(record, 0, utf16("/no/such/banner.png"))
        lib.KTSetProductResourceValue(record, 2, utf16("/tmp"))
        lib.KTSetUsage(record, 2)
        lib.KTSetNoDynamic(record, 1)
        lib.KTSetNoMarketingQuestion(record, 1)
        lib.KTSetParentPID(record, 1)
        lib.KTResetAttributes(record)
        lib.KTReleaseInstance(record)

    def test_null_record(self):
        lib = self.lib
        lib.KTReleaseInstance(None)
        lib.KTResetAttributes(None)
        lib.KTSetUserInfo(None, utf16("a"), None, None, None, None)
        lib.KTSetResourceLocation(None, utf16("/"), 1)
        self.assertEqual(lib.KTVoluntaryRegistration(None), 1)
        self.assertEqual(lib.KTRegistrationOnly(None), 1)

    def test_detect_internet(self):
        self.assertEqual(self.lib.KTDetectInternet(), -1)

    def test_version_data(self):
        lib = self.lib
        info = lib.zelqUtilBuildInformation().contents
        self.assertEqual(ctypes.sizeof(BuildInformation), 40)
        self.assertEqual(list(info.version), [9, 0, 23, 0])
        self.assertEqual(bytes(info.reserved), bytes(24))
        self.assertEqual(lib.zelqUtilVersionString(), b"9.0.23.0")
        self.assertEqual(lib.zelqUtilVersionModifierString(), b"a")
        self.assertEqual(lib.zelqUtilFrameworkVersionString(), b"9a")


if __name__ == "__main__":
    unittest.main()
