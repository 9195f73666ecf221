// legacy_export.js - old CSV export, replaced by the importer tool
function exportCsv(lines) {
  var out = 'sku;quantity\n';
  for (var i = 0; i < lines.length; i++) {
    out += lines[i].sku + ';' + lines[i].quantity + '\n';
  }
  return out;
}
module.exports = exportCsv;
