/*
 * Converts ordered JSON to an XML file and back. Writing walks the value recursively with Write,
 * builds the tree in memory and hands the finished text over in one call. Reading runs the other
 * way: Read follows a schema, the JSON form of the type's default values, as far as it reaches,
 * and falls back to type marks and the look of the text where it ends. Both directions pass keys
 * through ElementName, so a field is found again under the name it was written with.
 */
#include "qzutils/xml_serializer.h"

#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "qzutils/editor_debug.h"
#include "qzutils/io_utilities.h"

namespace QZUtils::detail {

namespace {
using Json = nlohmann::ordered_json;

// Template arguments and namespaces make no valid element names.
std::string ElementName(const std::string& name) {
    // Each character outside letters, digits and "_-." becomes an underscore, so "a::b<c>" gives
    // "a__b_c_"; "2x" gives "_2x" and an empty name "_". Keys of one object must stay distinct
    // after this, because Read takes the first child with a matching name. The cast matters:
    // isalnum is undefined for negative char values.
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') ? c : '_';
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])) || out[0] == '-' || out[0] == '.') out = "_" + out;
    return out;
}

Json Guess(const std::string& text);

void Write(pugi::xml_node node, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            for (auto& [key, member] : value.items()) Write(node.append_child(ElementName(key).c_str()), member);
            break;
        case Json::value_t::array:
            // Marked, so that an empty list read back without a schema stays a list.
            node.append_attribute("type") = "list";
            for (auto& item : value) Write(node.append_child("item"), item);
            break;
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            node.text().set(text.c_str());
            // A text that looks like a number or a flag says what it is, for lists read back without a schema.
            if (!Guess(text).is_string()) node.append_attribute("type") = "string";
            break;
        }
        // Null leaves an empty element without a type mark.
        case Json::value_t::null: break;
        default: node.text().set(value.dump().c_str()); break;
    }
}

// A leaf with no schema (inside a list of unknown items): numbers and booleans by their look.
Json Guess(const std::string& text) {
    // Write calls this too, to decide which texts need a mark, so both directions agree on what
    // looks like a number. "3" becomes 3, while "null" and "[1]" stay text because just numbers
    // are taken from the parser. Parsing runs without exceptions; bad input comes back as a
    // discarded value.
    if (text == "true") return true;
    if (text == "false") return false;
    auto parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_number()) return parsed;
    return text;
}

bool Read(pugi::xml_node node, const Json* schema, Json& out);

// False means the text does not fit the schema's kind, and Read passes that up until the whole
// file is refused. Any number fits any numeric schema: "2.5" is accepted where the default is the
// integer 0.
bool ReadLeaf(const std::string& text, const Json& schema, Json& out) {
    switch (schema.type()) {
        case Json::value_t::string: out = text; return true;
        case Json::value_t::boolean:
            if (text != "true" && text != "false") return false;
            out = text == "true";
            return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: {
            auto parsed = Json::parse(text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_number()) return false;
            out = parsed;
            return true;
        }
        default: out = Guess(text); return true;
    }
}

// Fills out from one element. The schema picks the path: object, array, nothing known, or a single
// leaf. Elements the schema does not name are ignored.
bool Read(pugi::xml_node node, const Json* schema, Json& out) {
    if (schema && schema->is_object()) {
        out = Json::object();
        for (auto& [key, member] : schema->items()) {
            pugi::xml_node child = node.child(ElementName(key).c_str());
            if (!child) continue;  // keeps the default
            Json value;
            if (!Read(child, &member, value)) return false;
            out[key] = std::move(value);
        }
        return true;
    }
    if (schema && schema->is_array()) {
        out = Json::array();
        // The first default item stands as the pattern for all items. An empty default list gives
        // no pattern, so its items are read by their marks and looks.
        const Json* itemSchema = schema->empty() ? nullptr : &(*schema)[0];
        for (pugi::xml_node item : node.children("item")) {
            Json value;
            if (!Read(item, itemSchema, value)) return false;
            out.push_back(std::move(value));
        }
        return true;
    }
    if (!schema || schema->is_null()) {
        std::string type = node.attribute("type").value();
        if (type == "list") {
            out = Json::array();
            for (pugi::xml_node item : node.children("item")) {
                Json value;
                // The result can be dropped here, since reading without a schema returns true on
                // every path.
                Read(item, nullptr, value);
                out.push_back(std::move(value));
            }
            return true;
        }
        pugi::xml_node first = node.first_child();
        if (first && first.type() == pugi::node_element) {
            bool list = true;
            // Without a mark, children all named "item" make a list and anything else an object.
            // In an object a repeated name keeps its last value.
            for (pugi::xml_node c : node.children()) list = list && std::string(c.name()) == "item";
            out = list ? Json::array() : Json::object();
            for (pugi::xml_node c : node.children()) {
                Json value;
                Read(c, nullptr, value);
                if (list) out.push_back(std::move(value));
                else out[c.name()] = std::move(value);
            }
            return true;
        }
        // The mark keeps a text of "42" from coming back as the number 42.
        if (type == "string") out = std::string(node.text().get());
        else out = Guess(node.text().get());
        return true;
    }
    return ReadLeaf(node.text().get(), *schema, out);
}
}  // namespace

bool WriteXmlFile(const Json& data, const std::string& rootName, const std::string& path) {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    // With a declaration of its own in the document, pugixml's save does not add another.
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    Write(doc.append_child(ElementName(rootName).c_str()), data);
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!IOUtilities::CreateDataAtPath(path, text.str(), TextEncoding::UTF8, true)) {
        EditorDebug::LogError("XmlSerializer: could not write \"{0}\"", path);
        return false;
    }
    return true;
}

std::optional<Json> ReadXmlFile(const std::string& path, const Json& schema) {
    // A missing file gives an empty result without a log line; the failures below log a warning.
    if (!IOUtilities::DoesFileExist(path)) return std::nullopt;
    pugi::xml_document doc;
    // Default parsing: no DTD processing, so no entity expansion.
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        EditorDebug::LogWarning("XmlSerializer: \"{0}\" is not XML: {1}", path, result.description());
        return std::nullopt;
    }
    // The root's name is not compared with anything, so a file still reads after its type is
    // renamed.
    pugi::xml_node root = doc.document_element();
    Json out;
    if (!root || !Read(root, &schema, out)) {
        EditorDebug::LogWarning("XmlSerializer: \"{0}\" does not hold the expected fields", path);
        return std::nullopt;
    }
    return out;
}

}  // namespace QZUtils::detail
