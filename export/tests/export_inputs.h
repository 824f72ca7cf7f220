// What the placeholder expansion and the web export read, held together for the export's tests,
// benchmarks and fuzz targets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/expand.h"
#include "export/web_pages.h"

inline TPriceItem PriceRow(int sheet, const std::string& product, const std::string& type, const std::string& price,
                           const std::string& margin, const std::string& promotion) {
    TPriceItem item{};
    item.Sheet = static_cast<uint8_t>(sheet);
    item.Product = product;
    item.Type = type;
    item.Price = price;
    item.MarginGroup = margin;
    item.PromotionGroup = promotion;
    return item;
}

struct TExportInputs {
    // The expansion over the current rows and the state.
    TExpandContext ExpandContext() const {
        TExpandContext context;
        context.State = &State;
        context.PriceItems = Items;
        context.RowList = RowList;
        context.SheetNames = Sheets;
        context.Dialog = &Dialog;
        context.Settings = Settings.get();
        context.Design = Design.get();
        context.Coefficients = &Coefficients;
        return context;
    }

    // A web export of the current rows to entryPath's folder, with designPath's attached files.
    TWebExportJob WebJob(const std::string& entryPath, const std::string& designPath, bool firstPage) const {
        TWebExportJob job;
        job.PriceItems = Items;
        job.SheetNames = Sheets;
        job.Dialog = &Dialog;
        job.Settings = Settings.get();
        job.Design = Design.get();
        job.Coefficients = &Coefficients;
        job.EntryPath = entryPath;
        job.DesignPath = designPath;
        job.FirstPage = firstPage;
        return job;
    }

    std::vector<TPriceItem> Items;
    std::vector<int> RowList;
    std::vector<std::string> Sheets;
    std::unique_ptr<TDesignRecord> Design = std::make_unique<TDesignRecord>();
    std::unique_ptr<TSettings> Settings = std::make_unique<TSettings>();
    TCoefficientTable Coefficients;
    TExportDialogFields Dialog;
    TExportState State;
};
