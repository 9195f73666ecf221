// Importer.cs - reads a supplier's price list into the stock
using System;
using System.Collections.Generic;
using System.IO;

namespace Inventory.Tools
{
    public class Importer
    {
        public class PriceLine
        {
            public string Sku { get; set; }
            public decimal Price { get; set; }
        }

        public static List<PriceLine> Read(string path)
        {
            var result = new List<PriceLine>();
            foreach (var line in File.ReadLines(path))
            {
                if (line.Length == 0 || line[0] == '#')
                    continue;
                var fields = line.Split(';');
                if (fields.Length < 2)
                    throw new FormatException("bad line: " + line);
                result.Add(new PriceLine { Sku = fields[0].Trim(), Price = decimal.Parse(fields[1]) });
            }
            return result;
        }
    }
}
